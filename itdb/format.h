// Constants of the phone's database format.
#pragma once

#include "scan/scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace drumo::format {

// Record names (stored reversed) and their header lengths.
inline constexpr char DatabaseTag[] = "mhbd";
inline constexpr char DatasetTag[] = "mhsd";
inline constexpr char TrackListTag[] = "mhlt";
inline constexpr char TrackItemTag[] = "mhit";
inline constexpr char DataObjectTag[] = "mhod";
inline constexpr char PlaylistListTag[] = "mhlp";
inline constexpr char PlaylistTag[] = "mhyp";
inline constexpr char PlaylistItemTag[] = "mhip";

inline constexpr std::uint32_t DatabaseHeaderLength = 104;
inline constexpr std::uint32_t DatasetHeaderLength = 96;
inline constexpr std::uint32_t TrackListHeaderLength = 92;
inline constexpr std::uint32_t TrackItemHeaderLength = 244;
inline constexpr std::uint32_t DataObjectHeaderLength = 24;
inline constexpr std::uint32_t PlaylistListHeaderLength = 92;
inline constexpr std::uint32_t PlaylistHeaderLength = 108;
inline constexpr std::uint32_t PlaylistItemHeaderLength = 76;

// String record: 40 bytes before the text.
inline constexpr std::uint32_t StringRecordPrefix = 40;
inline constexpr std::uint32_t StringTitle = 1;
inline constexpr std::uint32_t StringLocation = 2;
inline constexpr std::uint32_t StringAlbum = 3;
inline constexpr std::uint32_t StringArtist = 4;
inline constexpr std::uint32_t StringGenre = 5;
inline constexpr std::uint32_t StringFileType = 6;

// Dataset types, in the order they follow the header.
inline constexpr std::uint32_t TrackDataset = 1;
inline constexpr std::uint32_t FirstPlaylistDataset = 3;
inline constexpr std::uint32_t SecondPlaylistDataset = 2;
inline constexpr std::uint32_t DatasetCount = 3;

// Fixed texts.
inline constexpr std::string_view DatabaseMark = "Drumo :)";
inline constexpr std::string_view ArtistText = "ASD";
inline constexpr std::string_view AlbumText = "QEV Company prog";
inline constexpr std::string_view GenreText = "Genre";
inline constexpr std::string_view MpegFileTypeText = "MPEG audio file";
inline constexpr std::string_view AacFileTypeText = "ACC audio file";
inline constexpr std::string_view PlaylistTitle = "DRUMO TRANS";

// Track dataset layout.
inline constexpr std::size_t TrackDatasetFixedLength =
    DatasetHeaderLength + TrackListHeaderLength;  // 188
inline constexpr std::uint32_t FirstTrackIdentifier = 177;  // 2k + 175 for k = 1

// Playlist dataset layout (offsets from the dataset's start).
inline constexpr std::size_t PlaylistListOffset = 96;
inline constexpr std::size_t PlaylistOffset = 188;
inline constexpr std::size_t PlaylistTitleOffset = 296;
inline constexpr std::size_t ViewRecordOffset = 347;
inline constexpr std::size_t IndexRecordsOffset = 995;
inline constexpr std::size_t PlaylistItemsOffset = 1395;
inline constexpr std::uint32_t ViewRecordLength = 648;
inline constexpr std::uint32_t IndexRecordLength = 80;
inline constexpr std::uint32_t PositionRecordLength = 44;
inline constexpr std::uint32_t PlaylistItemLength =
    PlaylistItemHeaderLength + PositionRecordLength;  // 120
inline constexpr std::uint32_t PlaylistDataObjects = 7;  // title, view, five indexes
inline constexpr std::uint32_t ViewRecordType = 100;
inline constexpr std::uint32_t PositionRecordType = 100;
inline constexpr std::uint32_t IndexRecordType = 52;
inline constexpr std::uint8_t IndexSortKinds[] = {3, 5, 4, 7, 18};

// View record columns: number, width, flag.
struct ViewColumn {
    std::uint16_t number;
    std::uint16_t width;
    std::uint8_t flag;
};
inline constexpr ViewColumn ViewColumns[] = {
    {1, 35, 0},  {2, 200, 0}, {13, 59, 0}, {4, 125, 0}, {3, 125, 0},
    {8, 80, 0},  {23, 79, 1}, {20, 80, 1}, {21, 125, 1},
};
inline constexpr std::size_t ViewColumnsOffset = 56;
inline constexpr std::size_t ViewColumnLength = 16;

// Media kind values that differ by file kind (track item offset 104 and
// playlist item offset 28).
inline constexpr std::uint32_t MpegMediaValue = 13;
inline constexpr std::uint32_t AacMediaValue = 188;

// The longest name a directory entry delivers, in bytes of UTF-8: 255
// UTF-16 units of three bytes each (a character of four bytes takes two
// units, so no name is longer). Names on Linux are at most 255 bytes.
inline constexpr std::size_t LongestNameBytes = 3 * 255;
// The longest text read from a tag, in bytes of UTF-8.
inline constexpr std::size_t LongestTagTextBytes = 255;

// The largest image: a full table of MPEG tracks (the larger kind), each
// with the longest name (its title when no tag gives one, and its location)
// and the longest texts read from tags for its artist, album and genre.
inline constexpr std::size_t LargestTrackSize =
    TrackItemHeaderLength + 6 * StringRecordPrefix +
    std::max(LongestNameBytes, LongestTagTextBytes) + 3 * LongestTagTextBytes +
    MpegFileTypeText.size() + LongestNameBytes + 1;
inline constexpr std::size_t LargestImageLength =
    DatabaseHeaderLength + TrackDatasetFixedLength + MaxMusicFiles * LargestTrackSize +
    2 * (PlaylistItemsOffset + MaxMusicFiles * PlaylistItemLength);
static_assert(LargestImageLength == 78957);

// The image buffer holds the largest image: it never has to grow for names
// that a folder delivers (a longer name makes it grow rather than be
// written past).
inline constexpr std::size_t ImageBufferSize = LargestImageLength;

}  // namespace drumo::format
