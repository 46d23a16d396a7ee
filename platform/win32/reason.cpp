// The system's reason for a failed step: FormatMessage of the code, in the
// user's language.
#include "platform/errors.h"

#include "platform/win32/wide.h"

#include <windows.h>

namespace drumo {

std::string SystemReason(int code, int /*systemError*/)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason;
    if (length == 0 || !Utf8({text, length}, reason))
        reason.clear();
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

}  // namespace drumo
