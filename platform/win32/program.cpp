/*
 * Cuts the module's path after its last separator and returns it as UTF-8.
 */
#include "platform/program.h"

#include "platform/win32/wide.h"

#include <windows.h>

namespace drumo {

std::string RunningProgramFolder()
{
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit yields the buffer's size, hence the second test.
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    std::string utf8;
    if (!Utf8(path, utf8))
        return {};
    return utf8.substr(0, utf8.find_last_of("\\/") + 1);
}

}  // namespace drumo
