// The database image: a zero-filled byte buffer composed by storing the
// non-zero bytes of each record at computed offsets. Every number is
// big-endian; every record tag is stored with its letters reversed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "scan/scan.h"

namespace drumo {

struct Image {
    std::vector<std::uint8_t> buffer;  // zero-filled; grows, never overrun
    std::size_t position = 0;          // where the next top-level piece starts
};

// Zeroes the buffer (ImageBufferSize bytes) and sets the position to 0.
void ClearImage(Image& image);

// Stores the record name's four letters reversed ("mhbd" as "dbhm").
void PutTag(Image& image, std::size_t offset, std::string_view name);
// Stores an unsigned 32-bit number, most significant byte first.
void PutBE32(Image& image, std::size_t offset, std::uint32_t value);
// Stores an unsigned 16-bit number, most significant byte first.
void PutBE16(Image& image, std::size_t offset, std::uint16_t value);
void PutByte(Image& image, std::size_t offset, std::uint8_t value);
// Lays down a string record (mhod of types 1 to 6) and returns its length.
std::size_t PutStringRecord(Image& image, std::size_t offset, std::uint32_t type,
                            std::string_view text);
// Stores the 12-byte record head: tag, header length and total (or count).
void PutRecordHead(Image& image, std::size_t offset, std::string_view name,
                   std::uint32_t headerLength, std::uint32_t totalOrCount);

// Builds the whole database for names 1..count of the table: the header,
// the track dataset and the two playlist datasets.
void BuildImage(Image& image, const NameTable& names, std::uint8_t count);
std::size_t ImageLength(const Image& image);
std::span<const std::uint8_t> ImageBytes(const Image& image);

// The track dataset (type 1) at `position`; returns its total length.
std::size_t BuildTrackDataset(Image& image, const NameTable& names, std::size_t position,
                              int n);
// The identifier of track k, which the playlist items refer to.
std::uint32_t TrackIdentifier(int k);

// One playlist dataset (type 3 or 2) at `position`; returns its length.
std::size_t BuildPlaylistDataset(Image& image, const NameTable& names, std::size_t position,
                                 std::uint32_t datasetType, int n);

}  // namespace drumo
