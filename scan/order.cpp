#include "scan/order.h"

#include "text/utf8.h"

#include <cstddef>
#include <cstring>

namespace drumo {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The character that starts at s[i], with i moved past it. A byte that
// starts no valid UTF-8 sequence is taken alone, as U+DC00 plus the byte.
char32_t NextCharacter(std::string_view s, std::size_t& i)
{
    const char32_t c = NextCodePoint(s, i);
    if (c != kNoCodePoint)
        return c;
    return 0xDC00 + static_cast<unsigned char>(s[i++]);
}

// Upper- and lower-case pairs that sit side by side, the capital on the
// even (or, with `oddCapital`, the odd) code point of the range.
char32_t FoldPair(char32_t c, bool oddCapital)
{
    return ((c & 1) != 0) == oddCapital ? c + 1 : c;
}

// The letter that a Latin or Cyrillic letter compares as: its small form,
// and е for Ё and ё. Every other character is itself.
char32_t FoldLetter(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    if (c < 0x100)  // Latin-1: À to Þ, but not ×
        return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
    if (c < 0x180) {  // Latin Extended-A
        if (c == 0x130)
            return 'i';  // İ
        if (c == 0x178)
            return 0xFF;  // Ÿ
        if (c == 0x17F)
            return 's';  // ſ
        if (c < 0x138)
            return FoldPair(c, false);
        if (c >= 0x139 && c <= 0x148)
            return FoldPair(c, true);
        if (c >= 0x14A && c <= 0x177)
            return FoldPair(c, false);
        if (c >= 0x179 && c <= 0x17E)
            return FoldPair(c, true);
        return c;
    }
    if (c < 0x400 || c > 0x52F)
        return c;
    // Cyrillic and its supplement.
    if (c < 0x410)
        c += 0x50;  // Ѐ to Џ
    else if (c < 0x430)
        c += 0x20;  // А to Я
    else if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || c >= 0x4D0)
        c = FoldPair(c, false);
    else if (c == 0x4C0)
        c = 0x4CF;  // Ӏ
    else if (c >= 0x4C1 && c <= 0x4CE)
        c = FoldPair(c, true);
    return c == 0x451 ? 0x435 : c;  // ё with е
}

int Sign(long long difference)
{
    return (difference > 0) - (difference < 0);
}

// The digit run that starts at s[i], with i moved past it, compared with
// the one in t at j: by the numbers they write, leading zeros aside.
int CompareNumbers(std::string_view s, std::size_t& i, std::string_view t, std::size_t& j)
{
    auto run = [](std::string_view text, std::size_t& at, std::size_t& significant) {
        while (at < text.size() && text[at] == '0')
            ++at;
        significant = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        return at - significant;  // digits after the leading zeros
    };
    std::size_t si = 0, tj = 0;
    const std::size_t sLength = run(s, i, si);
    const std::size_t tLength = run(t, j, tj);
    if (sLength != tLength)
        return sLength < tLength ? -1 : 1;
    return Sign(std::memcmp(s.data() + si, t.data() + tj, sLength));
}

// The order without the last tie-break: digit runs as numbers, letters
// folded.
int CompareFolded(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int numbers = CompareNumbers(a, i, b, j); numbers != 0)
                return numbers;
            continue;
        }
        // A digit against any other character: its code point decides,
        // whichever digit of the run it is (no other character falls
        // between "0" and "9").
        const char32_t ca = FoldLetter(NextCharacter(a, i));
        const char32_t cb = FoldLetter(NextCharacter(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return Sign(static_cast<long long>(a.size() - i) - static_cast<long long>(b.size() - j));
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b)
{
    if (const int folded = CompareFolded(a, b); folded != 0)
        return folded;
    return Sign(a.compare(b));
}

bool NameBefore(std::string_view a, std::string_view b)
{
    return CompareNames(a, b) < 0;
}

}  // namespace drumo
