#include "itdb/format.h"
#include "itdb/records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace drumo {

namespace {

using namespace format;

std::string_view FileTypeText(TFileKind kind)
{
    // Any kind other than MPEG is treated as AAC, here and in PutTrackItem.
    return kind == TFileKind::MPEG ? MpegFileTypeText : AacFileTypeText;
}

struct TrackString {
    std::uint32_t type;
    std::string_view text;
};

// The location of a file below the card's root folder, as the phone reads
// it: its path with ":" before every part, ":Кино:Группа крови.mp3" for
// "Кино/Группа крови.mp3" (the scan takes no name holding ":" or "/").
std::string Location(const std::string& name)
{
    std::string location = ":" + name;
    std::replace(location.begin(), location.end(), '/', ':');
    return location;
}

// A text read from the file, or the fixed one where none was read.
std::string_view OrFixed(const std::string& text, std::string_view fixed)
{
    return text.empty() ? fixed : std::string_view(text);
}

// A track's string records in the order they follow its item: the one list
// that both the track's size and its writing read.
auto TrackStrings(std::string_view name, std::string_view location, const TrackTexts& texts,
                  TFileKind kind)
{
    return std::to_array<TrackString>({{StringTitle, OrFixed(texts.title, BareName(name))},
                                       {StringArtist, OrFixed(texts.artist, ArtistText)},
                                       {StringAlbum, OrFixed(texts.album, AlbumText)},
                                       {StringGenre, OrFixed(texts.genre, GenreText)},
                                       {StringFileType, FileTypeText(kind)},
                                       {StringLocation, location}});
}

using TrackStringList = decltype(TrackStrings({}, {}, {}, TFileKind::MPEG));

// Track item header plus its string records.
std::size_t TrackSize(const TrackStringList& strings)
{
    // Each addend must equal what PutStringRecord returns for the same text. A file A.MP3 without
    // tags adds the prefix plus 5 for its title and the prefix plus 6 for its location ":A.MP3".
    std::size_t size = TrackItemHeaderLength;
    for (const TrackString& string : strings)
        size += StringRecordPrefix + string.text.size();
    return size;
}

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);

// A sample rate as the big-endian IEEE single of offset 136.
std::uint32_t RateAsSingle(std::uint32_t rate)
{
    return std::bit_cast<std::uint32_t>(static_cast<float>(rate));
}

// The numbers read from the file, each where the file gives one (not 0);
// the others keep the fixed values already stored.
void PutTrackNumbers(Image& image, std::size_t p, const TrackNumbers& numbers)
{
    // clang-format off
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {TrackFileSizeAt, numbers.fileSize},     {TrackLengthAt, numbers.length},
        {TrackNumberAt, numbers.trackNumber},    {TrackCountAt, numbers.trackCount},
        {TrackYearAt, numbers.year},             {TrackBitRateAt, numbers.bitRate},
        {TrackDiscNumberAt, numbers.discNumber}, {TrackDiscCountAt, numbers.discCount},
    };
    // clang-format on
    for (const auto& [at, value] : fields) {
        if (value != 0)
            PutBE32(image, p + at, value);
    }
    if (numbers.sampleRate != 0) {
        PutBE32(image, p + TrackSampleRateAt, RateAsSingle(numbers.sampleRate));
        if (numbers.sampleRate < RateFixedLimit)
            PutBE32(image, p + TrackRateFixedAt, numbers.sampleRate << 16);
    }
}

void PutTrackItem(Image& image, std::size_t p, int k, const TrackStringList& strings,
                  TFileKind kind, const TrackNumbers& numbers)
{
    const bool mpeg = kind == TFileKind::MPEG;
    const auto serial = static_cast<std::uint32_t>(k + TrackSerialBase);
    PutRecordHead(image, p, TrackItemTag, TrackItemHeaderLength,
                  static_cast<std::uint32_t>(TrackSize(strings)));
    PutBE32(image, p + TrackStringCountAt, static_cast<std::uint32_t>(strings.size()));
    PutBE32(image, p + TrackIdentifierAt, TrackIdentifier(k));
    PutBE32(image, p + TrackVisibleAt, TrackVisible);
    PutBE32(image, p + TrackLengthAt, FixedTrackLength);
    PutBE32(image, p + TrackAddedAt, mpeg ? MpegMediaValue : AacMediaValue);
    PutBE32(image, p + TrackSerialAt, serial);
    PutByte(image, p + TrackRatingAt, mpeg ? MpegRating : AacRating);
    PutBE32(image, p + TrackArtworkAt, TrackArtwork);
    PutBE32(image, p + TrackSampleRateAt, mpeg ? MpegSampleRate : AacSampleRate);
    PutByte(image, p + TrackKindMarkAt, mpeg ? MpegKindMark : AacKindMark);
    PutByte(image, p + TrackFixedFlagAt, TrackFixedFlag);
    PutByte(image, p + TrackHasArtworkAt, NoArtwork);
    PutBE32(image, p + TrackSerial2At, serial);
    PutTrackNumbers(image, p, numbers);
}

}  // namespace

std::uint32_t TrackIdentifier(int k)
{
    // Track 1 gets 177 and track 2 gets 179; the step of 2 leaves the number after each identifier
    // to PutPlaylistItem as the position.
    return static_cast<std::uint32_t>(2 * k + 175);
}

std::size_t BuildTrackDataset(Image& image, const NameTable& names, const TrackTextTable& texts,
                              const TrackNumberTable& numbers, std::size_t position, int n)
{
    std::size_t total = TrackDatasetFixedLength;
    for (int k = 1; k <= n; ++k) {
        const std::string& name = FileName(names, k);
        total += TrackSize(TrackStrings(name, Location(name), texts[k - 1], FileKind(names, k)));
    }
    PutRecordHead(image, position, DatasetTag, DatasetHeaderLength,
                  static_cast<std::uint32_t>(total));
    PutBE32(image, position + DatasetTypeAt, TrackDataset);
    PutRecordHead(image, position + DatasetHeaderLength, TrackListTag, TrackListHeaderLength,
                  static_cast<std::uint32_t>(n));

    std::size_t p = position + TrackDatasetFixedLength;
    for (int k = 1; k <= n; ++k) {
        const std::string& name = FileName(names, k);
        const std::string location = Location(name);
        const TFileKind kind = FileKind(names, k);
        const TrackStringList strings = TrackStrings(name, location, texts[k - 1], kind);
        PutTrackItem(image, p, k, strings, kind, numbers[k - 1]);
        std::size_t q = p + TrackItemHeaderLength;
        for (const TrackString& string : strings)
            q += PutStringRecord(image, q, string.type, string.text);
        p = q;
    }
    return total;
}

}  // namespace drumo
