// The database image: a zero-filled byte buffer composed by storing the
// non-zero bytes of each record at computed offsets. Every number is
// big-endian; every record tag is stored with its letters reversed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "scan/scan.h"

namespace drumo {

struct Image {
    std::vector<std::uint8_t> buffer;  // zero-filled; grows, never overrun
    std::size_t position = 0;          // where the next top-level piece starts
};

// Builds the whole database for names 1..count of the table: the header,
// the track dataset and the two playlist datasets.
void BuildImage(Image& image, const NameTable& names, std::uint8_t count);
std::size_t ImageLength(const Image& image);
std::span<const std::uint8_t> ImageBytes(const Image& image);

}  // namespace drumo
