// What the press knows of each track beyond its file's name: the texts and
// the numbers read from the file. Plain data, with nothing of TagLib and
// nothing of the image's building in it, for the tag reader, the press and
// the builder alike.
#pragma once

#include "scan/scan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace drumo {

// The longest text read from a tag, in bytes of UTF-8.
inline constexpr std::size_t LongestTagTextBytes = 255;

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
    std::uint32_t fileSize = 0;  // bytes
    std::uint32_t length = 0;    // milliseconds
    std::uint32_t trackNumber = 0;
    std::uint32_t trackCount = 0;
    std::uint32_t year = 0;
    std::uint32_t bitRate = 0;     // kbit/s
    std::uint32_t sampleRate = 0;  // Hz
    std::uint32_t discNumber = 0;
    std::uint32_t discCount = 0;

    bool operator==(const TrackNumbers&) const = default;
};
using TrackNumberTable = std::array<TrackNumbers, MusicFilesCeiling>;

}  // namespace drumo
