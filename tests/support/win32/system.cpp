// The parts of the test folders that ask the system itself (Win32).
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <cstring>
#include <system_error>

namespace drumo::test {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

}  // namespace

fs::path MakeTempFolder()
{
    char temp[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    if (length == 0 || length > MAX_PATH)
        Fail("GetTempPathA");
    static unsigned counter = 0;
    for (;;) {
        const std::string folder = std::string(temp) + "drumo-test-" +
                                   std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(++counter);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            Fail("CreateDirectoryA " + folder);
    }
}

std::vector<std::string> DirectoryOrder(const fs::path& folder)
{
    const std::string pattern = folder.string() + "\\*";
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        Fail("FindFirstFileA " + pattern);
    std::vector<std::string> names;
    do {
        if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
            names.emplace_back(data.cFileName);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

int OpenDescriptorCount()
{
    DWORD count = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &count))
        Fail("GetProcessHandleCount");
    return static_cast<int>(count);
}

}  // namespace drumo::test
