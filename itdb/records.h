// The record builders of the database image, used inside itdb/ alone: the
// stores of bytes, numbers, tags and record heads at computed offsets, the
// string record, and the datasets that BuildImage lays down in turn.
#pragma once

#include "itdb/image.h"
#include "scan/scan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace drumo {

// Zeroes the buffer (ImageBufferSize(limit) bytes) and sets the position to 0.
void ClearImage(Image& image, std::size_t limit = MaxMusicFiles);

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

// The track dataset (type 1) at `position`; returns its total length.
std::size_t BuildTrackDataset(Image& image, const NameTable& names, const TrackTextTable& texts,
                              const TrackNumberTable& numbers, std::size_t position, int n);
// The identifier of track k, which the playlist items refer to.
std::uint32_t TrackIdentifier(int k);

// One playlist dataset (type 3 or 2) at `position`; returns its length.
std::size_t BuildPlaylistDataset(Image& image, const NameTable& names, std::size_t position,
                                 std::uint32_t datasetType, int n);

}  // namespace drumo
