/*
 * Changes the process's current folder and, on refusal, fetches the system's message for the error
 * code as UTF-8.
 */
#include "app/folder.h"

#include "platform/win32/wide.h"

#include <windows.h>

namespace drumo {

bool EnterFolder(const std::string& folder, std::string& message)
{
    if (SetCurrentDirectoryW(Wide(folder).c_str()))
        return true;
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast; LocalFree
    // below releases it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Without a usable message the bare code is shown, such as "error 3".
    if (length == 0 || !Utf8({text, length}, message))
        message = "error " + std::to_string(code);
    LocalFree(text);
    // System messages end with a line break, which would split the caller's text.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return false;
}

}  // namespace drumo
