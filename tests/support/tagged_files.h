// Music files with tags, built byte by byte as the tag formats lay them out
// (ID3v1, ID3v2.2 to 2.4, APEv2, MP4's ilst atoms), for the tests that read
// tags. Every function returns the bytes; WriteFile (temp_folder.h) stores
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drumo::test {

// `frames` MPEG audio frames of silence (MPEG-1 layer III, 128 kbit/s,
// 44.1 kHz, 417 bytes each): the audio between a file's tags.
std::string MpegAudio(std::size_t frames = 4);

// An ID3v1 tag (128 bytes, at a file's end): each text cut or padded with
// NULs to its 30 bytes (the year to its 4); `genre` is an index of the ID3v1
// list, 255 for none. A `track` other than 0 is stored as ID3v1.1 stores it,
// in the comment's last byte after a NUL.
std::string Id3v1(std::string_view title, std::string_view artist, std::string_view album,
                  std::uint8_t genre = 255, std::string_view year = {}, std::uint8_t track = 0);

// ID3v2 text encodings, the first byte of a text frame.
enum class Encoding : std::uint8_t { Latin1 = 0, Utf16 = 1, Utf16BE = 2, Utf8 = 3 };

// A text frame: its identifier (three letters in ID3v2.2, four after) and
// its bytes after the encoding byte, exactly as given.
struct TextFrame {
    std::string id;
    Encoding encoding;
    std::string text;
};

// An ID3v2 tag of `version` (2, 3 or 4) holding the frames, then the bytes
// of `otherFrames` as they are (frames laid out whole, e.g. by
// Id3v2Picture), then `padding` NUL bytes, at a file's start.
std::string Id3v2(int version, const std::vector<TextFrame>& frames,
                  std::string_view otherFrames = {}, std::size_t padding = 64);

// An ID3v2.3 or 2.4 APIC frame of a front cover, "image/jpeg" with no
// description, whose body is `bytes` long in all: a JPEG picture's first
// bytes, then bytes that no compressor would shrink (the same for the same
// `seed`).
std::string Id3v2Picture(int version, std::size_t bytes, std::uint32_t seed = 1);

// An APEv2 tag (items and footer, no header), before an ID3v1 tag or at the
// end: each item a key ("Title", "Artist", ...) with a UTF-8 value.
std::string Ape(const std::vector<std::pair<std::string, std::string>>& items);

// An MP4 file (ftyp, then moov/udta/meta/ilst) whose ilst holds text items
// ("\xA9nam", "\xA9" "ART", ...; the value's bytes as given, declared UTF-8)
// and, unless 0, a "gnre" item: an ID3v1 genre index plus one.
std::string Mp4(const std::vector<std::pair<std::string, std::string>>& items,
                std::uint16_t gnre = 0);

// UTF-16 bytes of UTF-8 text: little-endian after a byte-order mark, or
// big-endian without one.
std::string Utf16WithBom(std::string_view utf8);
std::string Utf16BE(std::string_view utf8);

}  // namespace drumo::test
