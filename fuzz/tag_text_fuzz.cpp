// Feeds arbitrary bytes to the tag text's code-page reading and cleaning
// (tags/text.h) and checks what comes out on its own terms, with a UTF-8
// reader of its own rather than the one under test:
//  - DecodeEightBit in each reading: valid UTF-8, the same as for the bytes
//    up to the first NUL; Latin1 and code page 1251 give one code point per
//    byte (Latin1 the byte's own value, but for 80-9F, which Windows-1252
//    reads as characters beyond Latin-1 but for its five unassigned bytes;
//    1251 ASCII as it is and any other byte as a code point beyond ASCII);
//    Auto gives the bytes themselves (when they are UTF-8 and not pure
//    ASCII), or the bytes without a character cut short at their end (when
//    the rest is that), or one of the two readings.
//  - CleanTagText of the raw bytes and of every reading: valid UTF-8 of at
//    most 255 bytes, without NUL or control characters (U+0001-U+001F,
//    U+007F-U+009F), without a space (U+0020, U+00A0) at either end, not
//    starting with U+FEFF, and left as it is when cleaned again.
//  - TextsFromFileName of the bytes as a file's name: each text cleaned as
//    above; a title unless the name is no UTF-8 or no text at all, nothing
//    at all when it is no UTF-8; an artist only with a title after it;
//    track and disc numbers 0 to 99, a disc only with a track. And
//    FillFromFileName over empty tags and over tags that give everything:
//    it fills exactly what it says it filled.
// A broken check prints what broke and aborts, which libFuzzer keeps as a
// crashing input.
#include "tags/file_name.h"
#include "tags/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using drumo::TagCharset;

constexpr std::size_t kLongestText = 255;

void Show(const char* label, std::string_view bytes)
{
    std::fprintf(stderr, "  %s (%zu bytes):", label, bytes.size());
    for (const char c : bytes)
        std::fprintf(stderr, " %02x", static_cast<unsigned>(static_cast<std::uint8_t>(c)));
    std::fprintf(stderr, "\n");
}

[[noreturn]] void Broken(const char* what, const char* step, std::string_view in,
                         std::string_view out)
{
    std::fprintf(stderr, "tag text invariant broken: %s, after %s\n", what, step);
    Show("in", in);
    Show("out", out);
    std::abort();
}

const char* Named(TagCharset charset)
{
    switch (charset) {
    case TagCharset::Auto: return "DecodeEightBit(auto)";
    case TagCharset::Latin1: return "DecodeEightBit(latin1)";
    case TagCharset::Cp1251: return "DecodeEightBit(cp1251)";
    }
    return "DecodeEightBit(?)";
}

// The code points of `text` read as strict UTF-8: the shortest form only,
// no surrogates, nothing above U+10FFFF, no sequence cut short. None when
// any byte breaks that.
std::optional<std::vector<char32_t>> StrictUtf8(std::string_view text)
{
    std::vector<char32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t extra;
        char32_t c;
        char32_t shortest;
        if (lead <= 0x7F) {
            extra = 0, c = lead, shortest = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1Fu, shortest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0Fu, shortest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07u, shortest = 0x10000;
        } else {
            return std::nullopt;  // a continuation byte first, or F8-FF
        }
        if (text.size() - i - 1 < extra)
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (next & 0x3Fu);
        }
        if (c < shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        points.push_back(c);
        i += 1 + extra;
    }
    return points;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<std::uint8_t>(c) >= 0x80)
            return false;
    }
    return true;
}

// True when `tail` is the start of one UTF-8 character cut short: some
// continuation bytes make it one whole valid character. Whether a sequence
// is valid depends on its lead and second byte alone, so the later ones may
// be any continuation byte.
bool IsCutCharacter(std::string_view tail)
{
    if (tail.empty() || tail.size() > 3 || StrictUtf8(tail))
        return false;
    for (int second = 0x80; second <= 0xBF; ++second) {
        std::string whole(tail);
        if (whole.size() == 1)
            whole += static_cast<char>(second);
        for (;;) {
            const auto points = StrictUtf8(whole);
            if (points)
                return points->size() == 1;
            if (whole.size() == 4)
                break;
            whole += static_cast<char>(0x80);
        }
    }
    return false;
}

// Bytes 80-9F that Windows-1252 leaves unassigned.
bool IsUnassignedIn1252(std::uint8_t byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool IsControl(char32_t c)
{
    return (c >= 0x01 && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
}

bool IsEdgeSpace(char32_t c)
{
    return c == 0x20 || c == 0xA0;
}

// What CleanTagText made of `in` (after `step`), checked.
void CheckCleaned(const char* step, std::string_view in, const std::string& out)
{
    const auto points = StrictUtf8(out);
    if (!points)
        Broken("cleaned text is no valid UTF-8", step, in, out);
    if (out.size() > kLongestText)
        Broken("cleaned text longer than 255 bytes", step, in, out);
    for (const char32_t c : *points) {
        if (c == 0)
            Broken("cleaned text holds a NUL", step, in, out);
        if (IsControl(c))
            Broken("cleaned text holds a control character", step, in, out);
    }
    if (!points->empty()) {
        if (IsEdgeSpace(points->front()))
            Broken("cleaned text starts with a space", step, in, out);
        if (IsEdgeSpace(points->back()))
            Broken("cleaned text ends with a space", step, in, out);
        if (points->front() == 0xFEFF)
            Broken("cleaned text starts with U+FEFF", step, in, out);
    }
    if (drumo::CleanTagText(out) != out)
        Broken("cleaning the cleaned text changes it", step, in, out);
}

// DecodeEightBit of `in` in one reading, checked; returns it.
std::string CheckDecoded(TagCharset charset, std::string_view in)
{
    const char* step = Named(charset);
    const std::string out = drumo::DecodeEightBit(in, charset);
    const auto points = StrictUtf8(out);
    if (!points)
        Broken("decoded text is no valid UTF-8", step, in, out);

    const std::string_view upToNul = in.substr(0, in.find('\0'));
    if (upToNul.size() != in.size()) {
        if (drumo::DecodeEightBit(upToNul, charset) != out)
            Broken("decoded text differs from the bytes' up to the NUL", step, in, out);
        return out;
    }
    if (charset == TagCharset::Auto) {
        const bool utf8 = StrictUtf8(in).has_value() && !IsAscii(in);
        // The longest whole text before a cut character at the end, if any.
        std::optional<std::string_view> beforeCut;
        for (std::size_t tail = 1; !utf8 && !beforeCut && tail <= 3 && tail <= in.size(); ++tail) {
            const std::string_view rest = in.substr(0, in.size() - tail);
            if (IsCutCharacter(in.substr(rest.size())) && StrictUtf8(rest) && !IsAscii(rest))
                beforeCut = rest;
        }
        if (utf8 && out != in)
            Broken("auto reads non-ASCII UTF-8 as 8-bit text", step, in, out);
        if (beforeCut && out != *beforeCut)
            Broken("auto reads UTF-8 cut at its end otherwise than without the cut", step, in, out);
        if (!utf8 && !beforeCut && out != drumo::DecodeEightBit(in, TagCharset::Latin1) &&
            out != drumo::DecodeEightBit(in, TagCharset::Cp1251))
            Broken("auto gives neither the UTF-8 nor either 8-bit reading", step, in, out);
        return out;
    }
    if (points->size() != in.size())
        Broken("decoded text has not one code point per byte", step, in, out);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(in[i]);
        const char32_t c = (*points)[i];
        if (c == 0)
            Broken("decoded text holds a NUL", step, in, out);
        const bool in1252 = byte >= 0x80 && byte <= 0x9F && !IsUnassignedIn1252(byte);
        if (charset == TagCharset::Latin1 && !in1252 && c != byte)
            Broken("Latin1 gives a code point other than the byte", step, in, out);
        if (charset == TagCharset::Latin1 && in1252 && c <= 0xFF)
            Broken("Latin1 gives a Latin-1 character for a Windows-1252 one", step, in, out);
        if (charset == TagCharset::Cp1251 && (byte < 0x80 ? c != byte : c < 0x80))
            Broken("code page 1251 moves a byte into or out of ASCII", step, in, out);
    }
    return out;
}

// What the bytes give as a file's name, checked; and the filling of a
// track's fields from it.
void CheckFileName(std::string_view in)
{
    const drumo::FileNameTexts texts = drumo::TextsFromFileName(in);
    CheckCleaned("TextsFromFileName's title", in, texts.title);
    CheckCleaned("TextsFromFileName's artist", in, texts.artist);
    CheckCleaned("TextsFromFileName's split title", in, texts.splitTitle);
    const bool text = StrictUtf8(in).has_value();
    if (texts.title.empty() != (!text || drumo::CleanTagText(in).empty()))
        Broken("a name gives a title exactly when it is text", "TextsFromFileName", in,
               texts.title);
    if (!text && (!texts.artist.empty() || texts.trackNumber != 0 || texts.discNumber != 0))
        Broken("a name that is no UTF-8 gives something", "TextsFromFileName", in, texts.artist);
    if (texts.artist.empty() != texts.splitTitle.empty())
        Broken("an artist without a title after it, or such a title alone", "TextsFromFileName", in,
               texts.artist + " / " + texts.splitTitle);
    if (texts.trackNumber > 99 || texts.discNumber > 99 ||
        (texts.discNumber != 0 && texts.trackNumber == 0))
        Broken("a track or disc number out of its range", "TextsFromFileName", in, {});

    drumo::TrackTexts none;
    std::uint32_t track = 0;
    std::uint32_t disc = 0;
    const drumo::FromFileName from = drumo::FillFromFileName(none, track, disc, texts);
    const std::string& title = texts.artist.empty() ? texts.title : texts.splitTitle;
    if (none.title != title || none.artist != texts.artist || !none.album.empty() ||
        !none.genre.empty() || track != texts.trackNumber || disc != texts.discNumber)
        Broken("FillFromFileName over no tags fills other than the name's texts",
               "FillFromFileName", in, none.title);
    if (from.title != !title.empty() || from.artist != !texts.artist.empty() ||
        from.trackNumber != (track != 0) || from.discNumber != (disc != 0))
        Broken("FillFromFileName tells other than what it filled", "FillFromFileName", in, {});

    const drumo::TrackTexts tagged{"t", "a", "b", "g"};
    drumo::TrackTexts kept = tagged;
    track = 7;
    disc = 1;
    if (drumo::FillFromFileName(kept, track, disc, texts) != drumo::FromFileName{} ||
        kept != tagged || track != 7 || disc != 1)
        Broken("FillFromFileName changes what the tags gave", "FillFromFileName", in, kept.title);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view in(reinterpret_cast<const char*>(data), size);

    CheckCleaned("CleanTagText of the raw bytes", in, drumo::CleanTagText(in));
    for (const TagCharset charset : {TagCharset::Auto, TagCharset::Latin1, TagCharset::Cp1251}) {
        const std::string decoded = CheckDecoded(charset, in);
        CheckCleaned(Named(charset), in, drumo::CleanTagText(decoded));
    }
    CheckFileName(in);
    // The charset names of the command line: only the three, each its own.
    if (drumo::TagCharsetNamed(in) && in != "auto" && in != "latin1" && in != "cp1251")
        Broken("a charset name other than auto, latin1, cp1251 is taken", "TagCharsetNamed", in,
               {});
    return 0;
}
