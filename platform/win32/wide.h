// The wide text that the system's W functions take, from UTF-8 (the
// program's own texts, and names as the directory search hands them on) or
// from the system's 8-bit code page (CP_ACP), such as error messages that
// hold a file name; and UTF-8 from the wide text that they return.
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

// True when every surrogate in `text` is one of a pair: a high one
// (D800-DBFF) directly followed by a low one (DC00-DFFF).
inline bool SurrogatesPaired(std::wstring_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

// Stores `text` as UTF-8 in `utf8`; false (and `utf8` empty) when it holds
// an unpaired surrogate, which has no UTF-8 form. The check is ours: the
// conversion's own flag for refusing such text came with Windows Vista and
// is refused by Windows XP, so the conversion runs without flags.
inline bool Utf8(std::wstring_view text, std::string& utf8)
{
    utf8.clear();
    if (!SurrogatesPaired(text))
        return false;
    if (text.empty())
        return true;
    const int size = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(bytes));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return bytes > 0;
}

}  // namespace drumo
