// Well-formed UTF-8 (Unicode's table of well-formed byte sequences): every
// sequence complete and in its shortest form, no surrogate, nothing beyond
// U+10FFFF.
#pragma once

#include <cstddef>
#include <string_view>

namespace drumo {

// What NextCodePoint gives for bytes that are no UTF-8.
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// The code point that starts at text[i] (i < text.size()), moving i past
// it; kNoCodePoint, with i unmoved, for bytes that are no UTF-8 (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate,
// anything above U+10FFFF).
char32_t NextCodePoint(std::string_view text, std::size_t& i);

// Whether `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace drumo
