// Constants of the phone's database format.
#pragma once

#include "scan/scan.h"
#include "tags/track_texts.h"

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

// Database header fields (offsets from its tag; the head's three fields
// come first).
inline constexpr std::size_t HeaderFixedOneAt = 12;      // BE32 1, fixed in every database
inline constexpr std::size_t HeaderVersionAt = 16;       // BE32, the format's version
inline constexpr std::size_t HeaderDatasetCountAt = 20;  // BE32, datasets that follow
inline constexpr std::size_t HeaderIdentifierAt = 24;    // 8 bytes, the database's identity
inline constexpr std::size_t HeaderFixedByteAt = 32;     // byte 0x02, fixed in every database
inline constexpr std::uint32_t HeaderFixedOne = 1;
inline constexpr std::uint32_t DatabaseVersion = 13;
inline constexpr std::uint8_t HeaderFixedByte = 0x02;

// Track item fields (offsets from its tag; the head's three fields come
// first). Apart from the identifiers and the serial every value is fixed
// (the same for every track of a kind), but for the numbers read from the
// file with --tags, which all lie within the 244-byte header.
inline constexpr std::size_t TrackStringCountAt = 12;  // BE32, string records that follow
inline constexpr std::size_t TrackIdentifierAt = 16;   // BE32, what playlist items refer to
inline constexpr std::size_t TrackVisibleAt = 20;      // BE32, 1: listed by the player
inline constexpr std::size_t TrackFileSizeAt = 36;     // BE32, the file's size in bytes
inline constexpr std::size_t TrackLengthAt = 40;       // BE32, the song's length in milliseconds
inline constexpr std::size_t TrackNumberAt = 44;       // BE32, the track's number on its album
inline constexpr std::size_t TrackCountAt = 48;        // BE32, the album's number of tracks
inline constexpr std::size_t TrackYearAt = 52;         // BE32
inline constexpr std::size_t TrackBitRateAt = 56;      // BE32, kbit/s
inline constexpr std::size_t TrackRateFixedAt = 60;    // BE32, the sample rate times 65536
inline constexpr std::size_t TrackDiscNumberAt = 92;   // BE32
inline constexpr std::size_t TrackDiscCountAt = 96;    // BE32
inline constexpr std::size_t TrackAddedAt = 104;    // BE32, where a time of adding goes; per kind
inline constexpr std::size_t TrackSerialAt = 116;   // BE32, low half of the 64-bit identity
inline constexpr std::size_t TrackRatingAt = 121;   // byte, the suggested rating, 20 a star
inline constexpr std::size_t TrackArtworkAt = 124;  // BE32: no artwork (0), then 0xFFFF
inline constexpr std::size_t TrackSampleRateAt = 136;  // big-endian IEEE single, in Hz
inline constexpr std::size_t TrackKindMarkAt = 145;    // byte, the file kind's mark
inline constexpr std::size_t TrackFixedFlagAt = 147;   // byte 0x01, fixed for every track
inline constexpr std::size_t TrackHasArtworkAt = 164;  // byte, 0x02: the track has no artwork
inline constexpr std::size_t TrackSerial2At = 172;     // BE32, low half of the second identity

// The numbers from the file never reach past the track item's header, so
// that they leave every record's length, and the largest image, as they are.
static_assert(TrackDiscCountAt + 4 <= TrackItemHeaderLength &&
              TrackSampleRateAt + 4 <= TrackItemHeaderLength);

inline constexpr std::uint32_t TrackVisible = 1;
inline constexpr std::uint32_t FixedTrackLength = 0x00FEFEFE;  // 4:38:31, the same for every track
inline constexpr std::uint32_t TrackArtwork = 65535;
inline constexpr std::uint32_t MpegSampleRate = 0x472C4400;  // 44100.0
inline constexpr std::uint32_t AacSampleRate = 0x46FA0000;   // 32000.0
// The largest sample rate that offset 60 holds, times 65536, in 32 bits.
inline constexpr std::uint32_t RateFixedLimit = 65536;
inline constexpr std::uint8_t MpegRating = 0x28;
inline constexpr std::uint8_t AacRating = 0x14;
inline constexpr std::uint8_t MpegKindMark = 0x0C;
inline constexpr std::uint8_t AacKindMark = 0x33;
inline constexpr std::uint8_t TrackFixedFlag = 0x01;
inline constexpr std::uint8_t NoArtwork = 0x02;
// Track k's serial, stored twice: k + 10.
inline constexpr int TrackSerialBase = 10;

// Track dataset layout.
inline constexpr std::size_t TrackDatasetFixedLength =
    DatasetHeaderLength + TrackListHeaderLength;            // 188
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
    PlaylistItemHeaderLength + PositionRecordLength;     // 120
inline constexpr std::uint32_t PlaylistDataObjects = 7;  // title, view, five indexes
inline constexpr std::uint32_t ViewRecordType = 100;
inline constexpr std::uint32_t PositionRecordType = 100;
inline constexpr std::uint32_t IndexRecordType = 52;
inline constexpr std::uint8_t IndexSortKinds[] = {3, 5, 4, 7, 18};

// Playlist header fields (offsets from its tag).
inline constexpr std::size_t PlaylistDataObjectsAt = 12;  // BE32, records that follow the header
inline constexpr std::size_t PlaylistItemCountAt = 16;    // BE32, playlist items (tracks)
inline constexpr std::size_t PlaylistMasterAt = 20;       // byte 0x01: the master playlist
inline constexpr std::size_t PlaylistStringCountAt = 41;  // byte, string records: the title
inline constexpr std::size_t PlaylistSortOrderAt = 44;    // BE32, 1: the tracks' own order
inline constexpr std::uint8_t MasterPlaylist = 0x01;
inline constexpr std::uint8_t PlaylistStringCount = 1;
inline constexpr std::uint32_t ManualSortOrder = 1;

// View record fields (offsets from its tag): how a list of the playlist is
// shown, as two 16-bit values, a BE32 1 and the column entries.
inline constexpr std::size_t ViewFirstAt = 40;        // BE16 0x0084
inline constexpr std::size_t ViewSecondAt = 42;       // BE16 0x0001
inline constexpr std::size_t ViewThirdAt = 44;        // BE32 1
inline constexpr std::size_t ViewColumnCountAt = 48;  // BE32, column entries
inline constexpr std::uint16_t ViewFirst = 0x0084;
inline constexpr std::uint16_t ViewSecond = 0x0001;
inline constexpr std::uint32_t ViewThird = 1;

// Index record fields (offsets from its tag).
inline constexpr std::size_t IndexSortKindAt = 24;   // byte, what the index sorts by
inline constexpr std::size_t IndexCountAt = 28;      // byte, the tracks it covers
inline constexpr std::size_t IndexFixedByteAt = 72;  // byte 0x01
inline constexpr std::uint8_t IndexFixedByte = 0x01;

// Playlist item fields (offsets from its tag), and its position record's.
inline constexpr std::size_t ItemDataObjectsAt = 12;  // BE32, records that follow: 1
inline constexpr std::size_t ItemGroupAt = 20;        // BE32, the item's own number
inline constexpr std::size_t ItemTrackAt = 24;        // BE32, the track's identifier
inline constexpr std::size_t ItemAddedAt = 28;        // BE32, as the track item's TrackAddedAt
inline constexpr std::size_t PositionAt = 24;         // BE32, the item's number again
inline constexpr std::uint32_t ItemDataObjects = 1;

// Record fields shared by every data object and dataset.
inline constexpr std::size_t DataObjectTypeAt = 12;  // BE32, the data object's type
inline constexpr std::size_t DatasetTypeAt = 12;     // BE32, the dataset's type
// String record fields (offsets from its tag).
inline constexpr std::size_t StringEncodingAt = 24;   // BE32, how the text is stored
inline constexpr std::size_t StringLengthAt = 28;     // BE32, the text's length in bytes
inline constexpr std::size_t StringFixedByteAt = 32;  // byte 0x01
inline constexpr std::uint32_t Utf8Encoding = 2;
inline constexpr std::uint8_t StringFixedByte = 0x01;

// View record columns: number, width, flag.
struct ViewColumn {
    std::uint16_t number;
    std::uint16_t width;
    std::uint8_t flag;
};
inline constexpr ViewColumn ViewColumns[] = {
    {1, 35, 0}, {2, 200, 0}, {13, 59, 0}, {4, 125, 0},  {3, 125, 0},
    {8, 80, 0}, {23, 79, 1}, {20, 80, 1}, {21, 125, 1},
};
inline constexpr std::size_t ViewColumnsOffset = 56;
inline constexpr std::size_t ViewColumnLength = 16;

// Values that differ by file kind, at the track item's TrackAddedAt and
// the playlist item's offset 28.
inline constexpr std::uint32_t MpegMediaValue = 13;
inline constexpr std::uint32_t AacMediaValue = 188;

// The longest name a directory entry delivers, in bytes of UTF-8: 255
// UTF-16 units of three bytes each (a character of four bytes takes two
// units, so no name is longer). Names on Linux are at most 255 bytes.
inline constexpr std::size_t LongestNameBytes = 3 * 255;
// With --subfolders a name is a path below the card's root, "/" between its
// parts, of LongestPathUnits at most, each unit three bytes of UTF-8 at
// most (a byte that is no UTF-8 counts as a unit): no longer than the
// longest name. Its location turns each "/" into ":" and
// puts one ":" before it, the one byte the track's size adds to the name.
static_assert(3 * LongestPathUnits <= LongestNameBytes);

// The largest image of a press that takes at most `limit` names: a full
// table of MPEG tracks (the larger kind), each with the longest name (its
// title when no tag gives one, and its location) and the longest texts read
// from tags for its artist, album and genre.
inline constexpr std::size_t LargestTrackSize = TrackItemHeaderLength + 6 * StringRecordPrefix +
                                                std::max(LongestNameBytes, LongestTagTextBytes) +
                                                3 * LongestTagTextBytes + MpegFileTypeText.size() +
                                                LongestNameBytes + 1;
constexpr std::size_t LargestImageLength(std::size_t limit)
{
    return DatabaseHeaderLength + TrackDatasetFixedLength + limit * LargestTrackSize +
           2 * (PlaylistItemsOffset + limit * PlaylistItemLength);
}
// 104 + 188 + n * 2795 + 2 * (1395 + n * 120) bytes.
static_assert(LargestImageLength(MaxMusicFiles) == 78957);
static_assert(LargestImageLength(MusicFilesCeiling) == 777007);

}  // namespace drumo::format
