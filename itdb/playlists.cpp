/*
 * Lays down one playlist dataset holding a single playlist of tracks 1 to n, in name table order.
 * The total is computed before anything is stored, because the heads at the front give lengths
 * that reach over the items at the end. The helpers keep no state: each stores one record at the
 * offset it is handed. Items refer to tracks through TrackIdentifier, which the track dataset
 * stores too, so both datasets must be built from the same table and count.
 */
#include "itdb/format.h"
#include "itdb/records.h"

namespace drumo {

namespace {

using namespace format;

void PutViewRecord(Image& image, std::size_t v)
{
    PutRecordHead(image, v, DataObjectTag, DataObjectHeaderLength, ViewRecordLength);
    PutBE32(image, v + DataObjectTypeAt, ViewRecordType);
    PutBE16(image, v + ViewFirstAt, ViewFirst);
    PutBE16(image, v + ViewSecondAt, ViewSecond);
    PutBE32(image, v + ViewThirdAt, ViewThird);
    // Taken from the table that the loop below walks, so the stored count and the columns written
    // cannot differ.
    PutBE32(image, v + ViewColumnCountAt, static_cast<std::uint32_t>(std::size(ViewColumns)));
    std::size_t c = v + ViewColumnsOffset;
    for (const ViewColumn& column : ViewColumns) {
        PutBE16(image, c, column.number);
        PutBE16(image, c + 2, column.width);
        PutByte(image, c + 4, column.flag);
        c += ViewColumnLength;
    }
}

void PutIndexRecord(Image& image, std::size_t x, std::uint8_t sortKind, int n)
{
    PutRecordHead(image, x, DataObjectTag, DataObjectHeaderLength, IndexRecordLength);
    PutBE32(image, x + DataObjectTypeAt, IndexRecordType);
    PutByte(image, x + IndexSortKindAt, sortKind);
    // One byte holds the count, so n must not exceed 255.
    PutByte(image, x + IndexCountAt, static_cast<std::uint8_t>(n));
    PutByte(image, x + IndexFixedByteAt, IndexFixedByte);
}

void PutPlaylistItem(Image& image, std::size_t i, int k, TFileKind kind)
{
    // Identifiers are odd, so these values are even and never equal one: track 1 has identifier
    // 177 and position 178, track 2 has 179 and 180.
    const std::uint32_t position = TrackIdentifier(k) + 1;
    PutRecordHead(image, i, PlaylistItemTag, PlaylistItemHeaderLength, PlaylistItemLength);
    PutBE32(image, i + ItemDataObjectsAt, ItemDataObjects);
    PutBE32(image, i + ItemGroupAt, position);
    PutBE32(image, i + ItemTrackAt, TrackIdentifier(k));
    PutBE32(image, i + ItemAddedAt, kind == TFileKind::MPEG ? MpegMediaValue : AacMediaValue);

    // The position record lies inside the item, whose total length covers both.
    const std::size_t r = i + PlaylistItemHeaderLength;
    PutRecordHead(image, r, DataObjectTag, DataObjectHeaderLength, PositionRecordLength);
    PutBE32(image, r + DataObjectTypeAt, PositionRecordType);
    PutBE32(image, r + PositionAt, position);
}

}  // namespace

std::size_t BuildPlaylistDataset(Image& image, const NameTable& names, std::size_t position,
                                 std::uint32_t datasetType, int n)
{
    const std::size_t d = position;
    const std::size_t total =
        PlaylistItemsOffset + PlaylistItemLength * static_cast<std::size_t>(n);
    PutRecordHead(image, d, DatasetTag, DatasetHeaderLength, static_cast<std::uint32_t>(total));
    PutBE32(image, d + DatasetTypeAt, datasetType);
    // A list head carries a count where other heads carry a total: here one playlist.
    PutRecordHead(image, d + PlaylistListOffset, PlaylistListTag, PlaylistListHeaderLength, 1);

    const std::size_t y = d + PlaylistOffset;
    // The playlist runs from its own head to the dataset's end.
    PutRecordHead(image, y, PlaylistTag, PlaylistHeaderLength,
                  static_cast<std::uint32_t>(total - PlaylistOffset));
    PutBE32(image, y + PlaylistDataObjectsAt, PlaylistDataObjects);
    PutBE32(image, y + PlaylistItemCountAt, static_cast<std::uint32_t>(n));
    PutByte(image, y + PlaylistMasterAt, MasterPlaylist);
    PutByte(image, y + PlaylistStringCountAt, PlaylistStringCount);
    PutBE32(image, y + PlaylistSortOrderAt, ManualSortOrder);

    PutStringRecord(image, d + PlaylistTitleOffset, StringTitle, PlaylistTitle);
    PutViewRecord(image, d + ViewRecordOffset);
    std::size_t x = d + IndexRecordsOffset;
    for (const std::uint8_t sortKind : IndexSortKinds) {
        PutIndexRecord(image, x, sortKind, n);
        x += IndexRecordLength;
    }
    // Tracks count from 1, offsets from 0; with n = 0 no item is written and the total ends at
    // PlaylistItemsOffset.
    for (int k = 1; k <= n; ++k)
        PutPlaylistItem(
            image, d + PlaylistItemsOffset + PlaylistItemLength * static_cast<std::size_t>(k - 1),
            k, FileKind(names, k));
    return total;
}

}  // namespace drumo
