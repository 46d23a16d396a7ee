// The database image: a zero-filled byte buffer composed by storing the
// non-zero bytes of each record at computed offsets. Every number is
// big-endian; every record tag is stored with its letters reversed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scan/scan.h"

namespace drumo {

struct Image {
    std::vector<std::uint8_t> buffer;  // zero-filled; grows, never overrun
    std::size_t position = 0;          // where the next top-level piece starts
};

// The texts that track k is listed under, in slot k - 1, as UTF-8 of at
// most 255 bytes each (read from the file's tags). An empty text takes the
// fixed one: the file name for the title, "ASD", "QEV Company prog" and
// "Genre" for the others.
struct TrackTexts {
    std::string title;
    std::string artist;
    std::string album;
    std::string genre;

    bool operator==(const TrackTexts&) const = default;
};
using TrackTextTable = std::array<TrackTexts, MusicFilesCeiling>;

// The numbers that track k's item gives the player, in slot k - 1, read from
// the file (its size, its tags and its audio header). A 0 is a number the
// file does not give: its field keeps the fixed value (0, or the fixed
// length and sample rate).
struct TrackNumbers {
    std::uint32_t fileSize = 0;     // bytes
    std::uint32_t length = 0;       // milliseconds
    std::uint32_t trackNumber = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t year = 0;
    std::uint32_t bitRate = 0;      // kbit/s
    std::uint32_t sampleRate = 0;   // Hz
    std::uint32_t discNumber = 0;
    std::uint32_t discCount = 0;

    bool operator==(const TrackNumbers&) const = default;
};
using TrackNumberTable = std::array<TrackNumbers, MusicFilesCeiling>;

// Builds the whole database for names 1..count of the table: the header,
// the track dataset and the two playlist datasets. Without texts every
// track takes the fixed ones, without numbers the fixed values.
void BuildImage(Image& image, const NameTable& names, std::uint8_t count,
                const TrackTextTable& texts = {}, const TrackNumberTable& numbers = {});
std::size_t ImageLength(const Image& image);
std::span<const std::uint8_t> ImageBytes(const Image& image);

}  // namespace drumo
