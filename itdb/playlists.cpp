/*
 * Lays down one playlist dataset, whose single playlist lists tracks 1 to n in order. Everything
 * before the items sits at a fixed offset from the dataset's start and the items follow at a fixed
 * stride, so the total comes from n alone with no measuring pass. BuildImage calls it twice, and
 * the two results differ only in the dataset type. Items refer to tracks through TrackIdentifier,
 * the function the track dataset also uses.
 */
#include "itdb/format.h"
#include "itdb/records.h"

namespace drumo {

namespace {

using namespace format;

void PutViewRecord(Image& image, std::size_t v)
{
    PutRecordHead(image, v, DataObjectTag, DataObjectHeaderLength, ViewRecordLength);
    PutBE32(image, v + 12, ViewRecordType);
    PutBE16(image, v + 40, 0x0084);
    PutBE16(image, v + 42, 0x0001);
    PutBE32(image, v + 44, 1);
    // Taken from the table itself, so the stored count follows the columns written below.
    PutBE32(image, v + 48, static_cast<std::uint32_t>(std::size(ViewColumns)));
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
    PutBE32(image, x + 12, IndexRecordType);
    PutByte(image, x + 24, sortKind);
    // Only the low byte is kept, enough for n up to 255; BuildImage's 8-bit count stays within
    // that.
    PutByte(image, x + 28, static_cast<std::uint8_t>(n));
    PutByte(image, x + 72, 0x01);
}

void PutPlaylistItem(Image& image, std::size_t i, int k, TFileKind kind)
{
    // Identifiers are odd and two apart, so the number after each is free: track 1 has 177 and
    // position 178, track 2 has 179 and 180.
    const std::uint32_t position = TrackIdentifier(k) + 1;
    PutRecordHead(image, i, PlaylistItemTag, PlaylistItemHeaderLength, PlaylistItemLength);
    PutBE32(image, i + 12, 1);
    PutBE32(image, i + 20, position);
    PutBE32(image, i + 24, TrackIdentifier(k));
    PutBE32(image, i + 28, kind == TFileKind::MPEG ? MpegMediaValue : AacMediaValue);

    // This record lies inside the item, right after its header, and repeats the item's position.
    const std::size_t r = i + PlaylistItemHeaderLength;
    PutRecordHead(image, r, DataObjectTag, DataObjectHeaderLength, PositionRecordLength);
    PutBE32(image, r + 12, PositionRecordType);
    PutBE32(image, r + 24, position);
}

}  // namespace

std::size_t BuildPlaylistDataset(Image& image, const NameTable& names, std::size_t position,
                                 std::uint32_t datasetType, int n)
{
    const std::size_t d = position;
    const std::size_t total = PlaylistItemsOffset + PlaylistItemLength * static_cast<std::size_t>(n);
    PutRecordHead(image, d, DatasetTag, DatasetHeaderLength, static_cast<std::uint32_t>(total));
    PutBE32(image, d + 12, datasetType);
    PutRecordHead(image, d + PlaylistListOffset, PlaylistListTag, PlaylistListHeaderLength, 1);

    const std::size_t y = d + PlaylistOffset;
    // The playlist's own length runs from its head to the dataset's end, hence the total less what
    // comes before it.
    PutRecordHead(image, y, PlaylistTag, PlaylistHeaderLength,
                  static_cast<std::uint32_t>(total - PlaylistOffset));
    PutBE32(image, y + 12, PlaylistDataObjects);
    PutBE32(image, y + 16, static_cast<std::uint32_t>(n));
    PutByte(image, y + 20, 0x01);
    PutByte(image, y + 41, 0x01);
    PutBE32(image, y + 44, 1);

    PutStringRecord(image, d + PlaylistTitleOffset, StringTitle, PlaylistTitle);
    PutViewRecord(image, d + ViewRecordOffset);
    std::size_t x = d + IndexRecordsOffset;
    for (const std::uint8_t sortKind : IndexSortKinds) {
        PutIndexRecord(image, x, sortKind, n);
        x += IndexRecordLength;
    }
    for (int k = 1; k <= n; ++k)
        PutPlaylistItem(image,
                        d + PlaylistItemsOffset + PlaylistItemLength * static_cast<std::size_t>(k - 1),
                        k, FileKind(names, k));
    return total;
}

}  // namespace drumo
