/*
 * Converts 8-bit text to UTF-16 with one shared helper, which measures first and then fills a
 * string of that size.
 */
#include "text.h"

#include <windows.h>

namespace drumo {

namespace {

std::wstring Widen(UINT codePage, std::string_view text)
{
    // MultiByteToWideChar refuses a length of zero, so empty text must not reach it.
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text)
{
    return Widen(CP_UTF8, text);
}

std::wstring WideFromAnsi(std::string_view text)
{
    return Widen(CP_ACP, text);
}

}  // namespace drumo
