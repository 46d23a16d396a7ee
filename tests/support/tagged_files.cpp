/*
 * Builds small tagged audio files as byte strings, so tests can choose the exact contents of each
 * tag. The integer helpers fix the byte order each format wants, and larger pieces are put
 * together from the inside out, because every size field needs the finished length of what it
 * covers. Callers join the pieces themselves, for instance an ID3v2 tag, then audio, then an ID3v1
 * tag.
 */
#include "tests/support/tagged_files.h"

#include <random>
#include <stdexcept>

namespace drumo::test {

namespace {

// Most significant byte first: 417 (0x1A1) becomes 00 00 01 A1.
std::string BE32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Least significant byte first: 2000 (0x7D0) becomes D0 07 00 00.
std::string LE32(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

// Seven bits a byte, as ID3v2.4 frame sizes and every tag size are stored.
std::string Synchsafe(std::uint32_t value)
{
    // 300 is 2 * 128 + 44, so it becomes 00 00 02 2C. Only 28 bits fit; higher ones are dropped.
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

// The size counts its own eight-byte header: 64 bytes of content give 72. Names are expected to
// have four bytes, as the 8 assumes.
std::string Atom(std::string_view name, std::string_view content)
{
    return BE32(static_cast<std::uint32_t>(8 + content.size())) + std::string(name) +
           std::string(content);
}

// The code points of UTF-8 text (the tests give valid text).
std::u32string CodePoints(std::string_view utf8)
{
    std::u32string points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // The lead byte gives the length, and the mask then keeps its payload bits. For C3 A9 the
        // length is 2, C3 & 1F is 3, and (3 << 6) | 29 gives E9, the code point of "é".
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
        points += c;
        i += static_cast<std::size_t>(length);
    }
    return points;
}

std::vector<char16_t> Utf16Units(std::string_view utf8)
{
    std::vector<char16_t> units;
    for (const char32_t c : CodePoints(utf8)) {
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            // Code points past FFFF need a surrogate pair. For 1F600 the remainder is F600: its
            // upper ten bits, 3D, give D83D and its lower ten, 200, give DE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

}  // namespace

std::string MpegAudio(std::size_t frames)
{
    // Frame header FF FB 90 00: 417 bytes a frame.
    std::string frame = "\xFF\xFB\x90\x00";
    // The literal ends at its zero byte, so the string starts with three bytes; the resize
    // supplies the header's fourth byte along with the empty rest.
    frame.resize(417, '\0');
    std::string audio;
    audio.reserve(frames * frame.size());
    for (std::size_t i = 0; i < frames; ++i)
        audio += frame;
    return audio;
}

std::string Id3v1(std::string_view title, std::string_view artist, std::string_view album,
                  std::uint8_t genre, std::string_view year, std::uint8_t track)
{
    // Cuts by bytes, not characters, and fills with zeros, so each field has its fixed width and
    // the tag is always 128 bytes.
    const auto field = [](std::string_view text, std::size_t size) {
        std::string bytes(text.substr(0, size));
        bytes.resize(size, '\0');
        return bytes;
    };
    std::string comment = field("", 30);
    // ID3v1.1 keeps the track in the comment's last byte, marked by a zero byte before it, which
    // the empty comment provides. Track 0 means none.
    if (track != 0)
        comment.back() = static_cast<char>(track);
    return "TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
           comment + std::string(1, static_cast<char>(genre));
}

std::string Id3v2(int version, const std::vector<TextFrame>& frames, std::string_view otherFrames,
                  std::size_t padding)
{
    std::string body;
    for (const TextFrame& frame : frames) {
        // The encoding byte belongs to the frame's data, so the size includes it: "Hi" counts as
        // 3.
        const std::string data = static_cast<char>(frame.encoding) + frame.text;
        const auto size = static_cast<std::uint32_t>(data.size());
        if (version == 2) {
            if (frame.id.size() != 3)
                throw std::invalid_argument("ID3v2.2 frames have three-letter names");
            // Version 2.2 has three-byte sizes and no flags, so the top byte is dropped: 300
            // becomes 00 01 2C.
            body += frame.id + BE32(size).substr(1) + data;
        } else {
            if (frame.id.size() != 4)
                throw std::invalid_argument("ID3v2.3 and 2.4 frames have four-letter names");
            // Only 2.4 stores frame sizes synchsafe: 300 is 00 00 02 2C there but 00 00 01 2C in
            // 2.3. The two zero bytes are the frame's flags.
            body += frame.id + (version == 4 ? Synchsafe(size) : BE32(size)) +
                    std::string(2, '\0') + data;
        }
    }
    // Added unchanged, so these frames must already be built for the same version.
    body += otherFrames;
    body += std::string(padding, '\0');  // padding, as writers leave it
    // The tag size covers frames and padding but not the ten-byte header.
    return "ID3" + std::string(1, static_cast<char>(version)) + std::string(2, '\0') +
           Synchsafe(static_cast<std::uint32_t>(body.size())) + body;
}

// `bytes` is the size of the frame's body, not of the picture alone. The fixed start takes 18
// bytes, so smaller values still give 18. The result suits the `otherFrames` of Id3v2.
std::string Id3v2Picture(int version, std::size_t bytes, std::uint32_t seed)
{
    if (version != 3 && version != 4)
        throw std::invalid_argument("APIC frames are ID3v2.3's and 2.4's");
    // Encoding 0, the MIME type, picture type 3 (the front cover), an empty
    // description, then the picture.
    std::string body = std::string(1, '\0') + "image/jpeg" + '\0' + '\x03' + '\0' +
                       "\xFF\xD8\xFF\xE0";  // a JPEG picture's start
    // The standard fixes this generator's sequence, so one seed gives the same bytes on every
    // platform.
    std::mt19937 random(seed);
    while (body.size() < bytes)
        body += static_cast<char>(random());
    const auto size = static_cast<std::uint32_t>(body.size());
    return "APIC" + (version == 4 ? Synchsafe(size) : BE32(size)) + std::string(2, '\0') + body;
}

std::string Ape(const std::vector<std::pair<std::string, std::string>>& items)
{
    std::string body;
    for (const auto& [key, value] : items)
        body += LE32(static_cast<std::uint32_t>(value.size())) + LE32(0) + key + '\0' + value;
    // The size counts the items and this 32-byte footer. One item "Title" with "Hi" takes 4 + 4 +
    // 5 + 1 + 2 = 16 bytes, so 48 is stored.
    return body + "APETAGEX" + LE32(2000) + LE32(static_cast<std::uint32_t>(body.size() + 32)) +
           LE32(static_cast<std::uint32_t>(items.size())) + LE32(0) + std::string(8, '\0');
}

std::string Mp4(const std::vector<std::pair<std::string, std::string>>& items, std::uint16_t gnre)
{
    std::string ilst;
    for (const auto& [name, value] : items)
        ilst += Atom(name, Atom("data", BE32(1) + BE32(0) + value));  // class 1: UTF-8
    // The genre is a two-byte number rather than text, so its data atom has class 0; 0 leaves the
    // atom out.
    if (gnre != 0) {
        const std::string index = {static_cast<char>(gnre >> 8), static_cast<char>(gnre)};
        ilst += Atom("gnre", Atom("data", BE32(0) + BE32(0) + index));
    }
    // The four zero bytes before hdlr are meta's version and flags; a reader skips them before it
    // looks for child atoms.
    const std::string meta =
        Atom("meta", BE32(0) + Atom("hdlr", BE32(0) + BE32(0) + "mdirappl" + std::string(9, '\0')) +
                         Atom("ilst", ilst));
    return Atom("ftyp", "M4A " + BE32(0) + "M4A mp42isom") + Atom("moov", Atom("udta", meta)) +
           Atom("mdat", std::string(64, '\0'));
}

// The mark FF FE announces little-endian units: "A" becomes FF FE 41 00. Empty text still gives
// the mark.
std::string Utf16WithBom(std::string_view utf8)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : Utf16Units(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Has no mark, so the reader must learn the byte order from elsewhere, such as a frame's encoding
// byte; "A" becomes 00 41.
std::string Utf16BE(std::string_view utf8)
{
    std::string bytes;
    for (const char16_t unit : Utf16Units(utf8)) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

}  // namespace drumo::test
