// Programs started with CreateProcess and waited for; no CPU times (see
// kCpuTimes).
#include "../harness.h"

#include <windows.h>

namespace drumo::bench {

const bool kCpuTimes = false;
const bool kWin32Calls = true;

std::string ProgramPath(const char* built)
{
    // Found from this program's own place: the build machine's paths mean
    // nothing to Wine.
    char self[MAX_PATH];
    std::string path(self, GetModuleFileNameA(nullptr, self, sizeof self));
    // Cuts the program's own file name but keeps the backslash: C:\b\tags_press.exe with "x.exe"
    // gives C:\b\x.exe.
    return path.erase(path.find_last_of('\\') + 1) + built;
}

// Starts argv[0], blocks until it ends and hands any nonzero exit code to Fail. The 0 returned
// stands in for a CPU time, which tags_press leaves unprinted while kCpuTimes is false.
double Spawn(const std::vector<std::string>& argv, Streams streams)
{
    std::string commandLine;
    // Quotes every argument so that a path with spaces stays one argument: {a.exe, -C, D:\x y}
    // becomes "a.exe" "-C" "D:\x y".
    for (const std::string& arg : argv)
        commandLine += (commandLine.empty() ? "\"" : " \"") + arg + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    BOOL inherit = FALSE;
    // The TRUE makes the NUL handles inheritable; the child can use them only if CreateProcessA is
    // also told to inherit.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE input = INVALID_HANDLE_VALUE, output = INVALID_HANDLE_VALUE;
    if (streams == Streams::Null) {
        input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                            OPEN_EXISTING, 0, nullptr);
        output = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                             OPEN_EXISTING, 0, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        inherit = TRUE;
    }
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr,
                                        inherit, 0, nullptr, nullptr, &startup, &process);
    // Read before the CloseHandle calls below, which could overwrite it.
    const DWORD error = GetLastError();
    // The child holds its own inherited copies, so these can go whether or not it started.
    for (const HANDLE handle : {input, output}) {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    if (!started)
        Fail("cannot start " + argv[0] + " (error " + std::to_string(error) + ")");
    DWORD exitCode = 1;
    // Until the process ends, GetExitCodeProcess would report STILL_ACTIVE, which is nonzero.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (exitCode != 0)
        Fail(argv[0] + " failed");
    return 0;
}

double OwnCpuSeconds()
{
    return 0;
}

}  // namespace drumo::bench
