#include "itdb/format.h"
#include "itdb/image.h"

#include <string>

namespace drumo {

namespace {

using namespace format;

std::string_view FileTypeText(TFileKind kind)
{
    return kind == TFileKind::MPEG ? MpegFileTypeText : AacFileTypeText;
}

// Track item header plus its six string records.
std::size_t TrackSize(const NameTable& names, int k)
{
    const std::size_t nameLength = FileName(names, k).size();
    return TrackItemHeaderLength + 6 * StringRecordPrefix + nameLength /* title */ +
           std::char_traits<char>::length(ArtistText) +
           std::char_traits<char>::length(AlbumText) +
           std::char_traits<char>::length(GenreText) +
           FileTypeText(FileKind(names, k)).size() + 1 + nameLength /* location */;
}

void PutTrackItem(Image& image, std::size_t p, int k, std::size_t size, TFileKind kind)
{
    const bool mpeg = kind == TFileKind::MPEG;
    const auto serial = static_cast<std::uint32_t>(k + 10);
    PutRecordHead(image, p, TrackItemTag, TrackItemHeaderLength,
                  static_cast<std::uint32_t>(size));
    PutBE32(image, p + 12, TrackStringRecords);
    PutBE32(image, p + 16, TrackIdentifier(k));
    PutBE32(image, p + 20, 1);
    PutBE32(image, p + 40, 0x00FEFEFE);
    PutBE32(image, p + 104, mpeg ? MpegMediaValue : AacMediaValue);
    PutBE32(image, p + 116, serial);
    PutByte(image, p + 121, mpeg ? 0x28 : 0x14);
    PutBE32(image, p + 124, 65535);
    // Sample rate as a big-endian IEEE single: 44100.0 or 32000.0.
    PutBE32(image, p + 136, mpeg ? 0x472C4400 : 0x46FA0000);
    PutByte(image, p + 145, mpeg ? 0x0C : 0x33);
    PutByte(image, p + 147, 0x01);
    PutByte(image, p + 164, 0x02);
    PutBE32(image, p + 172, serial);
}

}  // namespace

std::uint32_t TrackIdentifier(int k)
{
    return static_cast<std::uint32_t>(2 * k + 175);
}

std::size_t BuildTrackDataset(Image& image, const NameTable& names, std::size_t position,
                              int n)
{
    std::size_t total = TrackDatasetFixedLength;
    for (int k = 1; k <= n; ++k)
        total += TrackSize(names, k);
    PutRecordHead(image, position, DatasetTag, DatasetHeaderLength,
                  static_cast<std::uint32_t>(total));
    PutBE32(image, position + 12, TrackDataset);
    PutRecordHead(image, position + DatasetHeaderLength, TrackListTag, TrackListHeaderLength,
                  static_cast<std::uint32_t>(n));

    std::size_t p = position + TrackDatasetFixedLength;
    for (int k = 1; k <= n; ++k) {
        const std::string& name = FileName(names, k);
        const TFileKind kind = FileKind(names, k);
        const std::size_t size = TrackSize(names, k);
        PutTrackItem(image, p, k, size, kind);
        std::size_t q = p + TrackItemHeaderLength;
        q += PutStringRecord(image, q, StringTitle, name);
        q += PutStringRecord(image, q, StringArtist, ArtistText);
        q += PutStringRecord(image, q, StringAlbum, AlbumText);
        q += PutStringRecord(image, q, StringGenre, GenreText);
        q += PutStringRecord(image, q, StringFileType, FileTypeText(kind));
        PutStringRecord(image, q, StringLocation, ":" + name);
        p += size;
    }
    return total;
}

}  // namespace drumo
