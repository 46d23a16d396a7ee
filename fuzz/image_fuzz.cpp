// Feeds arbitrary name tables to the image builder and checks the image by
// walking it on its own terms: every record where the one before says it
// ends, every enclosing length equal to what it encloses, the identifiers
// and counts in agreement, and nothing beyond the image's end.
//
// Input: one byte n (1 + byte % 255 names), then per name a 16-bit
// little-endian length and that many bytes (cut short where the input
// ends; names the input does not reach are empty). What input is left
// gives the tracks' texts and numbers, as a press with tags has them: per
// track four texts (a length byte and that many bytes: title, artist,
// album, genre; empty keeps the fixed text) and nine 32-bit little-endian
// numbers (0 keeps the fixed value), as far as the input reaches.
#include "itdb/format.h"
#include "itdb/image.h"
#include "scan/scan.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using drumo::NameTable;
using drumo::TrackNumbers;
using drumo::TrackTexts;

[[noreturn]] void Broken(const char* what, std::size_t offset)
{
    std::fprintf(stderr, "image invariant broken: %s (offset %zu)\n", what, offset);
    std::abort();
}

void Require(bool holds, const char* what, std::size_t offset)
{
    if (!holds)
        Broken(what, offset);
}

// Read-only view of the finished image; every read is checked against its end.
struct View {
    const std::uint8_t* bytes;
    std::size_t size;
};

void Within(const View& v, std::size_t offset, std::size_t count)
{
    Require(offset <= v.size && count <= v.size - offset, "a record reaches past the image end",
            offset);
}

std::uint32_t Be32(const View& v, std::size_t offset)
{
    Within(v, offset, 4);
    const std::uint8_t* p = v.bytes + offset;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint8_t Byte(const View& v, std::size_t offset)
{
    Within(v, offset, 1);
    return v.bytes[offset];
}

bool Zero(const View& v, std::size_t offset, std::size_t count)
{
    Within(v, offset, count);
    return std::all_of(v.bytes + offset, v.bytes + offset + count,
                       [](std::uint8_t b) { return b == 0; });
}

// A record head: the stored (reversed) tag and the header length. Returns
// the third field, the record's total length or its count.
std::uint32_t Head(const View& v, std::size_t offset, const char* storedTag,
                   std::uint32_t headerLength)
{
    Within(v, offset, 12);
    Require(std::memcmp(v.bytes + offset, storedTag, 4) == 0, storedTag, offset);
    Require(Be32(v, offset + 4) == headerLength, "header length", offset);
    return Be32(v, offset + 8);
}

// A string record of the given type holding `text`; returns its length.
std::size_t StringRecord(const View& v, std::size_t offset, std::uint32_t type,
                         std::string_view text)
{
    const std::uint32_t total = Head(v, offset, "dohm", 24);
    Require(Be32(v, offset + 12) == type, "string record type", offset);
    Require(Zero(v, offset + 16, 8), "string record bytes 16-23", offset);
    Require(Be32(v, offset + 24) == 2, "string record encoding", offset);
    const std::uint32_t length = Be32(v, offset + 28);
    Require(total == 40 + std::size_t{length}, "string record total = 40 + text length", offset);
    Require(Byte(v, offset + 32) == 1 && Zero(v, offset + 33, 7), "string record bytes 32-39",
            offset);
    Within(v, offset + 40, length);
    Require(std::string_view(reinterpret_cast<const char*>(v.bytes) + offset + 40, length) == text,
            "string record text", offset);
    return total;
}

bool IsMpeg(const std::string& name)
{
    return !name.empty() && name.back() == '3';
}

// The track dataset at `d`; returns its length.
// The numbers of a track item: the fixed ones, or what the file gave.
void TrackNumberFields(const View& v, std::size_t p, bool mpeg, const TrackNumbers& numbers)
{
    const auto given = [](std::uint32_t value, std::uint32_t fixed) {
        return value != 0 ? value : fixed;
    };
    Require(Be32(v, p + 36) == numbers.fileSize, "track file size", p);
    Require(Be32(v, p + 40) == given(numbers.length, 0x00FEFEFE), "track length", p);
    Require(Be32(v, p + 44) == numbers.trackNumber, "track number", p);
    Require(Be32(v, p + 48) == numbers.trackCount, "track count", p);
    Require(Be32(v, p + 52) == numbers.year, "track year", p);
    Require(Be32(v, p + 56) == numbers.bitRate, "track bit rate", p);
    const std::uint32_t rate = numbers.sampleRate;
    Require(Be32(v, p + 60) == (rate != 0 && rate < 65536 ? rate << 16 : 0),
            "track sample rate as 16.16", p);
    Require(Be32(v, p + 92) == numbers.discNumber, "track disc number", p);
    Require(Be32(v, p + 96) == numbers.discCount, "track disc count", p);
    // 44100.0 and 32000.0 as IEEE singles.
    const std::uint32_t fixedRate = mpeg ? 0x472C4400u : 0x46FA0000u;
    Require(Be32(v, p + 136) ==
                (rate != 0 ? std::bit_cast<std::uint32_t>(static_cast<float>(rate)) : fixedRate),
            "track sample rate as a single", p);
}

std::string_view OrFixed(const std::string& text, std::string_view fixed)
{
    return text.empty() ? fixed : std::string_view(text);
}

std::size_t TrackDataset(const View& v, std::size_t d, const NameTable& names,
                         const drumo::TrackTextTable& texts, const drumo::TrackNumberTable& numbers,
                         int n)
{
    const std::uint32_t total = Head(v, d, "dshm", 96);
    Require(Be32(v, d + 12) == 1, "track dataset type", d);
    Require(Head(v, d + 96, "tlhm", 92) == static_cast<std::uint32_t>(n), "track list count",
            d + 96);
    std::size_t p = d + 188;
    for (int k = 1; k <= n; ++k) {
        const std::string& name = names.slots[static_cast<std::size_t>(k - 1)];
        const bool mpeg = IsMpeg(name);
        const std::uint32_t size = Head(v, p, "tihm", 244);
        Require(Be32(v, p + 12) == 6, "track string record count", p);
        Require(Be32(v, p + 16) == static_cast<std::uint32_t>(2 * k + 175), "track identifier", p);
        Require(Be32(v, p + 104) == (mpeg ? 13u : 188u), "track media value", p);
        // A slot may hold a path below the card's root ("Кино/Песня.mp3",
        // from --subfolders): the title is its last part, the location every
        // part after a ":".
        const std::string title = name.substr(name.rfind('/') + 1);
        std::string location = ":" + name;
        std::replace(location.begin(), location.end(), '/', ':');
        TrackNumberFields(v, p, mpeg, numbers[static_cast<std::size_t>(k - 1)]);
        const TrackTexts& given = texts[static_cast<std::size_t>(k - 1)];
        const std::string_view shown[] = {OrFixed(given.title, title), OrFixed(given.artist, "ASD"),
                                          OrFixed(given.album, "QEV Company prog"),
                                          OrFixed(given.genre, "Genre")};
        std::size_t q = p + 244;
        q += StringRecord(v, q, 1, shown[0]);
        q += StringRecord(v, q, 4, shown[1]);
        q += StringRecord(v, q, 3, shown[2]);
        q += StringRecord(v, q, 5, shown[3]);
        q += StringRecord(v, q, 6, mpeg ? "MPEG audio file" : "ACC audio file");
        q += StringRecord(v, q, 2, location);
        Require(q - p == size, "track item total = header + its string records", p);
        std::size_t textBytes = 0;
        for (const std::string_view text : shown)
            textBytes += text.size();
        Require(size == (mpeg ? 500u : 499u) + textBytes + name.size(),
                "track size from the name and the texts", p);
        p = q;
    }
    Require(p - d == total, "track dataset total = what it encloses", d);
    return total;
}

// A playlist dataset of the given type at `d`; returns its length.
std::size_t PlaylistDataset(const View& v, std::size_t d, std::uint32_t type,
                            const NameTable& names, int n)
{
    const std::uint32_t total = Head(v, d, "dshm", 96);
    Require(Be32(v, d + 12) == type, "playlist dataset type", d);
    Require(Head(v, d + 96, "plhm", 92) == 1, "playlist count", d + 96);
    const std::size_t y = d + 188;
    const std::uint32_t playlistTotal = Head(v, y, "pyhm", 108);
    const std::uint32_t dataObjects = Be32(v, y + 12);
    Require(dataObjects == 7, "playlist data objects", y);
    Require(Be32(v, y + 16) == static_cast<std::uint32_t>(n), "playlist item count", y);

    std::size_t p = y + 108;
    p += StringRecord(v, p, 1, "DRUMO TRANS");
    Require(Head(v, p, "dohm", 24) == 648 && Be32(v, p + 12) == 100, "view record", p);
    p += 648;
    for (int index = 0; index < 5; ++index) {
        Require(Head(v, p, "dohm", 24) == 80 && Be32(v, p + 12) == 52, "index record", p);
        Require(Byte(v, p + 28) == (n & 0xFF), "index record count", p);
        p += 80;
    }
    for (int k = 1; k <= n; ++k) {
        const bool mpeg = IsMpeg(names.slots[static_cast<std::size_t>(k - 1)]);
        const std::uint32_t itemTotal = Head(v, p, "pihm", 76);
        Require(Be32(v, p + 12) == 1, "playlist item data objects", p);
        const std::uint32_t position = Be32(v, p + 20);
        Require(position == static_cast<std::uint32_t>(2 * k + 176), "playlist item position", p);
        Require(Be32(v, p + 24) == static_cast<std::uint32_t>(2 * k + 175),
                "playlist item refers to track k", p);
        Require(Be32(v, p + 28) == (mpeg ? 13u : 188u), "playlist item media value", p);
        const std::size_t r = p + 76;
        const std::uint32_t recordTotal = Head(v, r, "dohm", 24);
        Require(Be32(v, r + 12) == 100 && Be32(v, r + 24) == position, "position record", r);
        Require(itemTotal == 76 + std::size_t{recordTotal}, "playlist item total", p);
        p += itemTotal;
    }
    Require(p - y == playlistTotal, "playlist total = what it encloses", y);
    Require(p - d == total, "playlist dataset total = what it encloses", d);
    return total;
}

void CheckImage(const drumo::Image& image, const NameTable& names,
                const drumo::TrackTextTable& texts, const drumo::TrackNumberTable& numbers, int n)
{
    const std::size_t length = drumo::ImageLength(image);
    const auto bytes = drumo::ImageBytes(image);
    Require(bytes.size() == length, "ImageBytes is ImageLength bytes long", length);
    Require(bytes.data() == image.buffer.data() && length <= image.buffer.size(),
            "the image lies in the buffer", length);
    Require(std::all_of(image.buffer.begin() + static_cast<std::ptrdiff_t>(length),
                        image.buffer.end(), [](std::uint8_t b) { return b == 0; }),
            "nothing written beyond the image", length);

    const View v{bytes.data(), length};
    Require(Head(v, 0, "dbhm", 104) == length, "header total = image length", 0);
    Require(Be32(v, 20) == 3, "dataset count", 0);
    std::size_t p = 104;
    p += TrackDataset(v, p, names, texts, numbers, n);
    const std::size_t first = p;
    p += PlaylistDataset(v, p, 3, names, n);
    const std::size_t second = p;
    p += PlaylistDataset(v, p, 2, names, n);
    Require(p == length, "the last dataset ends the image", p);
    Require(second - first == length - second &&
                std::memcmp(v.bytes + first, v.bytes + second, 15) == 0 &&
                std::memcmp(v.bytes + first + 16, v.bytes + second + 16, second - first - 16) == 0,
            "the playlist datasets differ only in their type byte", second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;  // not worth keeping in the corpus
    NameTable names;
    const int n = 1 + data[0] % drumo::MusicFilesCeiling;
    std::size_t at = 1;
    for (int k = 0; k < n; ++k) {
        if (size - at < 2)
            break;
        std::size_t length = data[at] | std::size_t{data[at + 1]} << 8;
        at += 2;
        length = std::min(length, size - at);
        names.slots[static_cast<std::size_t>(k)].assign(reinterpret_cast<const char*>(data) + at,
                                                        length);
        at += length;
    }
    // Slots past the count must not be read: give them names that would
    // change the image if they were.
    for (int k = n; k < drumo::MusicFilesCeiling; ++k)
        names.slots[static_cast<std::size_t>(k)] = "unused slot.mp3";
    names.count = static_cast<std::uint8_t>(n);

    // What is left: the texts and numbers, track by track.
    static drumo::TrackTextTable texts;
    static drumo::TrackNumberTable numbers;
    texts = {};
    numbers = {};
    const auto text = [&](std::string& into) {
        if (at < size) {
            const std::size_t stated = data[at++];
            const std::size_t length = std::min(stated, size - at);
            into.assign(reinterpret_cast<const char*>(data) + at, length);
            at += length;
        }
    };
    const auto number = [&](std::uint32_t& into) {
        for (int b = 0; b < 4 && at < size; ++b)
            into |= std::uint32_t{data[at++]} << (8 * b);
    };
    for (std::size_t k = 0; k < static_cast<std::size_t>(n) && at < size; ++k) {
        TrackTexts& t = texts[k];
        for (std::string* field : {&t.title, &t.artist, &t.album, &t.genre})
            text(*field);
        TrackNumbers& m = numbers[k];
        for (std::uint32_t* field : {&m.fileSize, &m.length, &m.trackNumber, &m.trackCount, &m.year,
                                     &m.bitRate, &m.sampleRate, &m.discNumber, &m.discCount})
            number(*field);
    }
    // Tracks past the count must not be read either.
    for (std::size_t k = static_cast<std::size_t>(n); k < texts.size(); ++k) {
        texts[k].title = "unused texts";
        numbers[k].year = 1999;
    }

    drumo::Image image;
    drumo::BuildImage(image, names, static_cast<std::uint8_t>(n), texts, numbers);
    CheckImage(image, names, texts, numbers, n);
    // Within the bound that sizes the buffer, for names no longer than a
    // folder delivers.
    const bool deliverable =
        std::all_of(names.slots.begin(), names.slots.begin() + n, [](const std::string& name) {
            return name.size() <= drumo::format::LongestNameBytes;
        });
    Require(!deliverable || drumo::ImageLength(image) <= drumo::format::LargestImageLength(n),
            "the image within its computed bound", drumo::ImageLength(image));

    // A build into an image left over from another one gives the same bytes.
    drumo::Image reused;
    reused.buffer.assign(drumo::ImageLength(image) + 4096, 0xA5);
    reused.position = 12345;
    drumo::BuildImage(reused, names, static_cast<std::uint8_t>(n), texts, numbers);
    const auto a = drumo::ImageBytes(image);
    const auto b = drumo::ImageBytes(reused);
    Require(std::equal(a.begin(), a.end(), b.begin(), b.end()),
            "a build depends on what the image held before", 0);
    CheckImage(reused, names, texts, numbers, n);
    return 0;
}
