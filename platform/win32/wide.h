// The wide text that the system's W functions take, from UTF-8 (the
// program's own texts, and names as the directory search hands them on) or
// from the system's 8-bit code page (CP_ACP), such as error messages that
// hold a file name.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace drumo {

inline std::wstring Wide(std::string_view text, UINT codePage = CP_UTF8)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace drumo
