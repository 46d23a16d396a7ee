#include "tags/text.h"

#include "tags/track_texts.h"
#include "text/utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace drumo {

namespace {

// Code page 1251, bytes 80-FF. 98 is unassigned; Windows reads it as U+0098
// (a control character, which the cleaning turns into a space).
// clang-format off
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А-Я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0: а-я
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

// Windows-1252, bytes 80-9F: what Western writers put there (Latin-1 has
// control characters, which no tag means). 81, 8D, 8F, 90 and 9D are
// unassigned; Windows reads them as the control character of the same value.
constexpr std::array<char16_t, 32> kCp1252Controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

constexpr char32_t kByteOrderMark = 0xFEFF;

// Does no checking: callers pass code points that NextCodePoint accepted, table entries or single
// bytes. U+0416, for example, gives 0xC0 | 0x10 and 0x80 | 0x16, the bytes D0 96.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of `text`; false when it is no valid UTF-8.
bool CodePoints(std::string_view text, std::vector<char32_t>& points)
{
    points.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // A failed read leaves i where it was, so going on would loop forever. The points read
        // before the failure stay in the vector.
        if (c == kNoCodePoint)
            return false;
        points.push_back(c);
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<std::uint8_t>(c) >= 0x80)
            return false;
    }
    return true;
}

// NUL is not counted, since CleanTagText has cut the text before the first one.
bool IsControl(char32_t c)
{
    return (c >= 0x01 && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
}

// Unicode's white space (the controls among it are spaces by then).
bool IsSpace(char32_t c)
{
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::size_t Utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::string_view UpToNul(std::string_view text)
{
    // Without a NUL, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

// The length of the UTF-8 sequence that `lead` starts, and the range its
// second byte must lie in; 0 for a byte that starts none.
struct SequenceStart {
    std::size_t length;
    std::uint8_t lowest;
    std::uint8_t highest;
};
SequenceStart StartOf(std::uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// How many bytes at the end of `bytes` are the start of a UTF-8 sequence
// cut short (a lead byte and fewer continuation bytes than it needs, each a
// possible one); 0 when the text does not end so.
std::size_t CutSequenceAtEnd(std::string_view bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    for (std::size_t tail = 1; tail <= 3 && tail <= bytes.size(); ++tail) {
        const std::size_t lead = bytes.size() - tail;
        const SequenceStart start = StartOf(at(lead));
        if (start.length == 0)
            continue;
        if (tail >= start.length)
            return 0;  // a whole sequence, not a cut one
        if (tail >= 2 && (at(lead + 1) < start.lowest || at(lead + 1) > start.highest))
            return 0;
        for (std::size_t k = 2; k < tail; ++k) {
            if ((at(lead + k) & 0xC0) != 0x80)
                return 0;
        }
        return tail;
    }
    return 0;
}

// UTF-8 beyond ASCII, as Auto takes it.
bool IsUtf8BeyondAscii(std::string_view bytes)
{
    return !IsAscii(bytes) && IsUtf8(bytes);
}

}  // namespace

// The match is exact, case included: "CP1251" gives nullopt.
std::optional<TagCharset> TagCharsetNamed(std::string_view name)
{
    constexpr std::pair<std::string_view, TagCharset> kNames[] = {
        {"auto", TagCharset::Auto},
        {"latin1", TagCharset::Latin1},
        {"cp1251", TagCharset::Cp1251},
    };
    for (const auto& [known, charset] : kNames) {
        if (name == known)
            return charset;
    }
    return std::nullopt;
}

bool LooksLikeCp1251(std::string_view bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const auto cyrillic = [](std::uint8_t b) { return b >= 0xC0 || b == 0xA8 || b == 0xB8; };
    const auto asciiLetter = [](std::uint8_t b) {
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    };
    bool run = false;
    std::size_t letters = 0;
    std::size_t apart = 0;  // letters next to no ASCII letter
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!cyrillic(at(i)))
            continue;
        ++letters;
        run = run || (i > 0 && cyrillic(at(i - 1)));
        const bool besideAscii =
            (i > 0 && asciiLetter(at(i - 1))) || (i + 1 < bytes.size() && asciiLetter(at(i + 1)));
        if (!besideAscii)
            ++apart;
    }
    return run && 2 * apart >= letters;
}

std::string DecodeEightBit(std::string_view bytes, TagCharset charset)
{
    bytes = UpToNul(bytes);
    if (charset == TagCharset::Auto) {
        if (IsUtf8BeyondAscii(bytes))
            return std::string(bytes);
        // A field that a writer filled with UTF-8 up to its last byte, in
        // the middle of a character (ID3v1's 30 bytes): the whole
        // characters are the text.
        const std::size_t cut = CutSequenceAtEnd(bytes);
        if (cut > 0 && IsUtf8BeyondAscii(bytes.substr(0, bytes.size() - cut)))
            return std::string(bytes.substr(0, bytes.size() - cut));
        charset = LooksLikeCp1251(bytes) ? TagCharset::Cp1251 : TagCharset::Latin1;
    }
    std::string utf8;
    utf8.reserve(3 * bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        if (b >= 0x80 && charset == TagCharset::Cp1251)
            AppendUtf8(utf8, kCp1251High[b - 0x80]);
        else if (b >= 0x80 && b <= 0x9F)
            AppendUtf8(utf8, kCp1252Controls[b - 0x80]);
        else
            AppendUtf8(utf8, b);
    }
    return utf8;
}

std::string CleanTagText(std::string_view utf8)
{
    std::vector<char32_t> points;
    if (!CodePoints(UpToNul(utf8), points))
        return {};
    for (char32_t& c : points) {
        if (IsControl(c))
            c = U' ';
    }
    std::size_t first = 0;
    while (first < points.size() && (IsSpace(points[first]) || points[first] == kByteOrderMark))
        ++first;
    // Whole characters up to the length a text may have, then no white
    // space at the end.
    std::size_t end = first;
    std::size_t bytes = 0;
    while (end < points.size() && bytes + Utf8Length(points[end]) <= LongestTagTextBytes)
        bytes += Utf8Length(points[end++]);
    while (end > first && (IsSpace(points[end - 1]) || points[end - 1] == kByteOrderMark))
        --end;
    std::string text;
    for (std::size_t i = first; i < end; ++i)
        AppendUtf8(text, points[i]);
    return text;
}

}  // namespace drumo
