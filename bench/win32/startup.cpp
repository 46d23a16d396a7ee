// The window's start-up on Windows: each program is started, and timed
// until it has drawn its first frame and waits for input (WaitForInputIdle:
// its message queue empty once the window is painted); then it is ended.
// The programs take turns, the first of each round alternating, so that
// drift on a shared machine falls on all alike.
//
//   startup.exe ROUNDS NAME=PROGRAM.exe...
//
// Prints, per program, the median and the fastest wall-clock time to the
// first frame. (Wine reports no CPU times of another process.)
#include "../harness.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

const char drumo::bench::kBenchName[] = "startup";

namespace {

using drumo::bench::Fail;
using drumo::bench::Median;
using drumo::bench::Min;

struct Program {
    std::string name;
    std::string path;
    std::vector<double> wall;  // ms, one per round
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * (double)(to.QuadPart - from.QuadPart) / (double)frequency.QuadPart;
}

// One start: the wall-clock time to the first frame drawn, in ms.
double StartOnce(const Program& program)
{
    LARGE_INTEGER frequency, started, drawn;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = '"' + program.path + '"';
    QueryPerformanceCounter(&started);
    if (!CreateProcessA(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        Fail("cannot start " + program.path + " (error " + std::to_string(GetLastError()) + ")");
    if (WaitForInputIdle(process.hProcess, 30000) != 0)
        Fail(program.path + " drew no window within 30 s");
    QueryPerformanceCounter(&drawn);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return Milliseconds(started, drawn, frequency);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: startup ROUNDS NAME=PROGRAM.exe...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t separator = arg.find('=');
        if (separator == std::string::npos) {
            std::fprintf(stderr, "not NAME=PROGRAM: %s\n", arg.c_str());
            return 2;
        }
        programs.push_back({arg.substr(0, separator), arg.substr(separator + 1), {}});
    }
    const int count = static_cast<int>(programs.size());
    // One start of each first, not counted: the files come into the cache.
    for (const Program& program : programs)
        StartOnce(program);
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < count; ++k) {
            Program& program = programs[static_cast<std::size_t>(round % 2 ? count - 1 - k : k)];
            program.wall.push_back(StartOnce(program));
        }
    }
    std::printf("%-32s %12s %12s\n", "to the first frame drawn", "median", "fastest");
    for (const Program& program : programs)
        std::printf("%-32s %9.1f ms %9.1f ms\n", program.name.c_str(), Median(program.wall),
                    Min(program.wall));
    return 0;
}
