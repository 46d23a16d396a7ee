#include "app/console_text.h"

#ifdef _WIN32
#include "platform/win32/wide.h"

#include <io.h>
#include <windows.h>
#endif

namespace drumo {

bool IsUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        // The bytes that may follow each lead byte (Unicode's table of
        // well-formed sequences): the second one's range is narrower after
        // E0, ED, F0 and F4, which keeps out overlong forms, surrogates and
        // code points past U+10FFFF.
        int following = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (; following > 0; --following, low = 0x80, high = 0xBF) {
            if (p == end || *p < low || *p > high)
                return false;
            ++p;
        }
    }
    return true;
}

std::string ListedName(std::string_view name)
{
    std::string listed(name);
    if (!IsUtf8(name))
        listed += " (not UTF-8)";
    return listed;
}

void WriteText(std::FILE* out, std::string_view text)
{
#ifdef _WIN32
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode) && !text.empty()) {
        const std::wstring wide = Wide(text);
        std::fflush(out);  // what was printed before comes first
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace drumo
