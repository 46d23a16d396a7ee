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
#include "tags/track_texts.h"

namespace drumo {

struct Image {
    std::vector<std::uint8_t> buffer;  // zero-filled; grows, never overrun
    std::size_t position = 0;          // where the next top-level piece starts
};

// Builds the whole database for names 1..count of the table: the header,
// the track dataset and the two playlist datasets. Without texts every
// track takes the fixed ones, without numbers the fixed values.
void BuildImage(Image& image, const NameTable& names, std::uint8_t count,
                const TrackTextTable& texts = {}, const TrackNumberTable& numbers = {});
std::size_t ImageLength(const Image& image);
std::span<const std::uint8_t> ImageBytes(const Image& image);

}  // namespace drumo
