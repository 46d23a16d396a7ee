// The parts of the test folders that ask the system itself (Win32).
#include "tests/support/temp_folder.h"

#include <windows.h>
#include <winternl.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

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
    const std::wstring pattern = folder.wstring() + L"\\*";
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        Fail("FindFirstFileW " + folder.string());
    std::vector<std::string> names;
    do {
        if (std::wcscmp(data.cFileName, L".") != 0 && std::wcscmp(data.cFileName, L"..") != 0) {
            const std::u8string name = fs::path(data.cFileName).u8string();
            names.emplace_back(name.begin(), name.end());
        }
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return names;
}

int OpenDescriptorCount()
{
    // The first exception a program throws makes the run-time create handles
    // that it keeps for good; throw one before the first count, so that a
    // count taken before a failed press compares with one taken after.
    static const bool runTimeReady = [] {
        try {
            throw std::runtime_error("setting up the exception handling");
        } catch (const std::runtime_error&) {
        }
        return true;
    }();
    (void)runTimeReady;

    // The system's table of handles, with this process's entries counted
    // (GetProcessHandleCount would do, but Wine answers it with 0).
    struct HandleEntry {
        ULONG ownerProcess;
        BYTE objectType;
        BYTE flags;
        USHORT value;
        PVOID object;
        ACCESS_MASK access;
    };
    struct HandleTable {
        ULONG count;
        HandleEntry entries[1];
    };
    constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
    constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
    std::vector<unsigned char> buffer(1 << 16);
    NTSTATUS status;
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), nullptr)) ==
           kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        throw std::system_error(static_cast<int>(status), std::system_category(),
                                "NtQuerySystemInformation");
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    const DWORD self = GetCurrentProcessId();
    int count = 0;
    for (ULONG i = 0; i < table->count; ++i) {
        if (table->entries[i].ownerProcess == self)
            ++count;
    }
    return count;
}

void SetEnvironment(const char* name, const char* value)
{
    // The run-time library's copy, which getenv reads, and the process's,
    // which the programs started inherit.
    _putenv((std::string(name) + "=" + (value != nullptr ? value : "")).c_str());
    SetEnvironmentVariableA(name, value);
}

}  // namespace drumo::test
