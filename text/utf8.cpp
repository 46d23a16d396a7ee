/*
 * Decodes UTF-8 one code point at a time; the whole-text check repeats that decoding until the
 * text ends or a sequence fails.
 */
#include "text/utf8.h"

#include <cstdint>

namespace drumo {

char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(i);
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return kNoCodePoint;
    }
    if (text.size() - i < static_cast<std::size_t>(length))
        return kNoCodePoint;
    for (int k = 1; k < length; ++k) {
        const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return kNoCodePoint;
        c = (c << 6) | (next & 0x3F);
    }
    // Some bad sequences pass the byte checks and show only in the assembled value: E0 80 80 gives
    // 0, below 0x800; ED A0 80 gives D800; F4 90 80 80 gives 110000.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kNoCodePoint;
    i += static_cast<std::size_t>(length);
    return c;
}

bool IsUtf8(std::string_view text)
{
    // The loop has no step of its own: each success moves i by 1 to 4 bytes. Empty text passes.
    for (std::size_t i = 0; i < text.size();) {
        if (NextCodePoint(text, i) == kNoCodePoint)
            return false;
    }
    return true;
}

}  // namespace drumo
