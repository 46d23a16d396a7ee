// The database image against hand-written expectations: every record is
// placed at its absolute offset, its fields are those of the record tables,
// and every byte that no record gives a value must be zero.
#include "itdb/records.h"
#include "scan/scan.h"
#include "tests/support/expected_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {
namespace {

using namespace test;  // the record vocabulary of the expectations

NameTable Names(const std::vector<std::string>& names)
{
    NameTable table;
    for (const std::string& name : names)
        table.slots[table.count++] = name;
    return table;
}

// ---------------------------------------------------------------------------
// Whole images, byte for byte.

struct GoldenCase {
    const char* label;
    std::vector<std::string> names;
    std::size_t length;
    std::vector<Record> records;
};

void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.label;
}

GoldenCase SingleSong()
{
    return {
        "SingleSong",
        {"song.mp3"},
        3862,
        {
            // Database header: the first 33 bytes exactly as given in hex.
            {0,
             {{0, Hex({0x64, 0x62, 0x68, 0x6d, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x0f, 0x16,
                       0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x03})},
              {24, Text("Drumo :)")},
              {32, Hex({0x02})}}},
            // Track dataset.
            Dataset(104, 728, 1),
            TrackList(200, 1),
            TrackItem(292, Kind::Mpeg, 540, 177, 11),
            String(536, 1, 48, "song.mp3"),
            String(584, 4, 43, "ASD"),
            String(627, 3, 56, "QEV Company prog"),
            String(683, 5, 45, "Genre"),
            String(728, 6, 55, "MPEG audio file"),
            String(783, 2, 49, ":song.mp3"),
            // First playlist dataset (type 3).
            Dataset(832, 1515, 3),
            PlaylistList(928),
            Playlist(1020, 1327, 1),
            PlaylistTitle(1128),
            ViewRecord(1179),
            IndexRecord(1827, 3, 1),
            IndexRecord(1907, 5, 1),
            IndexRecord(1987, 4, 1),
            IndexRecord(2067, 7, 1),
            IndexRecord(2147, 18, 1),
            PlaylistItem(2227, 178, 177, Kind::Mpeg),
            PositionRecord(2303, 178),
            // Second playlist dataset (type 2).
            Dataset(2347, 1515, 2),
            PlaylistList(2443),
            Playlist(2535, 1327, 1),
            PlaylistTitle(2643),
            ViewRecord(2694),
            IndexRecord(3342, 3, 1),
            IndexRecord(3422, 5, 1),
            IndexRecord(3502, 4, 1),
            IndexRecord(3582, 7, 1),
            IndexRecord(3662, 18, 1),
            PlaylistItem(3742, 178, 177, Kind::Mpeg),
            PositionRecord(3818, 178),
        },
    };
}

GoldenCase MpegAndAac()
{
    return {
        "MpegAndAac",
        {"a.mp3", "bb.m4a"},
        4631,
        {
            DatabaseHeader(4631),
            // Track dataset.
            Dataset(104, 1257, 1),
            TrackList(200, 2),
            TrackItem(292, Kind::Mpeg, 534, 177, 11),
            String(536, 1, 45, "a.mp3"),
            String(581, 4, 43, "ASD"),
            String(624, 3, 56, "QEV Company prog"),
            String(680, 5, 45, "Genre"),
            String(725, 6, 55, "MPEG audio file"),
            String(780, 2, 46, ":a.mp3"),
            TrackItem(826, Kind::Aac, 535, 179, 12),
            String(1070, 1, 46, "bb.m4a"),
            String(1116, 4, 43, "ASD"),
            String(1159, 3, 56, "QEV Company prog"),
            String(1215, 5, 45, "Genre"),
            String(1260, 6, 54, "ACC audio file"),
            String(1314, 2, 47, ":bb.m4a"),
            // First playlist dataset (type 3).
            Dataset(1361, 1635, 3),
            PlaylistList(1457),
            Playlist(1549, 1447, 2),
            PlaylistTitle(1657),
            ViewRecord(1708),
            IndexRecord(2356, 3, 2),
            IndexRecord(2436, 5, 2),
            IndexRecord(2516, 4, 2),
            IndexRecord(2596, 7, 2),
            IndexRecord(2676, 18, 2),
            PlaylistItem(2756, 178, 177, Kind::Mpeg),
            PositionRecord(2832, 178),
            PlaylistItem(2876, 180, 179, Kind::Aac),
            PositionRecord(2952, 180),
            // Second playlist dataset (type 2).
            Dataset(2996, 1635, 2),
            PlaylistList(3092),
            Playlist(3184, 1447, 2),
            PlaylistTitle(3292),
            ViewRecord(3343),
            IndexRecord(3991, 3, 2),
            IndexRecord(4071, 5, 2),
            IndexRecord(4151, 4, 2),
            IndexRecord(4231, 7, 2),
            IndexRecord(4311, 18, 2),
            PlaylistItem(4391, 178, 177, Kind::Mpeg),
            PositionRecord(4467, 178),
            PlaylistItem(4511, 180, 179, Kind::Aac),
            PositionRecord(4587, 180),
        },
    };
}

class GoldenImage : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenImage, MatchesTheRecordTablesByteForByte)
{
    const GoldenCase& c = GetParam();
    const NameTable names = Names(c.names);

    Image image;
    BuildImage(image, names, names.count);

    EXPECT_EQ(ImageLength(image), c.length);
    EXPECT_TRUE(SameBytes(ImageBytes(image), Compose(c.length, c.records)));
}

TEST_P(GoldenImage, IsTheSameAfterALargerBuildInTheSameImage)
{
    // Each build starts from a cleared buffer: nothing of a previous, longer
    // image may show through.
    const GoldenCase& c = GetParam();
    NameTable large;
    for (int k = 0; k < MaxMusicFiles; ++k)
        large.slots[large.count++] = std::string(200, static_cast<char>('A' + k)) + ".mp3";
    const NameTable names = Names(c.names);

    Image image;
    BuildImage(image, large, large.count);
    BuildImage(image, names, names.count);

    EXPECT_EQ(ImageLength(image), c.length);
    EXPECT_TRUE(SameBytes(ImageBytes(image), Compose(c.length, c.records)));
    EXPECT_TRUE(std::all_of(image.buffer.begin() + static_cast<std::ptrdiff_t>(c.length),
                            image.buffer.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_P(GoldenImage, IsWhatTheComposerLaysDownForTheNames)
{
    // The composer that other suites compare whole files with derives every
    // offset from the names; here it meets the records written out by hand.
    const GoldenCase& c = GetParam();
    EXPECT_TRUE(SameBytes(ExpectedImage(c.names), Compose(c.length, c.records)));
}

INSTANTIATE_TEST_SUITE_P(KnownImages, GoldenImage, testing::Values(SingleSong(), MpegAndAac()),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------
// Single records and larger tables.

TEST(StringRecord, GenreRecordIs45Bytes)
{
    Image image;
    ClearImage(image);
    // The buffer holds the largest image: 25 MPEG tracks of 765-byte names
    // titled by their names, with 255-byte artist, album and genre texts
    // from tags, each 244 + 6 * 40 + 765 + 3 * 255 + 15 + 766 = 2795 bytes:
    // 104 + 188 + 25 * 2795 + 2 * (1395 + 25 * 120) bytes.
    ASSERT_EQ(image.buffer.size(), 78957u);
    ASSERT_EQ(image.position, 0u);

    const std::size_t at = 1000;
    EXPECT_EQ(PutStringRecord(image, at, 5, "Genre"), 45u);

    const Bytes expected = {
        0x64, 0x6f, 0x68, 0x6d,                          // "dohm"
        0x00, 0x00, 0x00, 0x18,                          // 24
        0x00, 0x00, 0x00, 0x2d,                          // 45
        0x00, 0x00, 0x00, 0x05,                          // type 5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // eight zero bytes
        0x00, 0x00, 0x00, 0x02,                          // 2
        0x00, 0x00, 0x00, 0x05,                          // text length 5
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0x01, seven zero bytes
        'G',  'e',  'n',  'r',  'e',
    };
    Bytes whole(78957, 0);
    std::copy(expected.begin(), expected.end(), whole.begin() + at);
    EXPECT_TRUE(SameBytes(image.buffer, whole));
}

// The `count` bytes of the image at `offset`.
Bytes Slice(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count)
{
    if (offset + count > bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// k as two decimal digits, "01" to "99".
std::string TwoDigits(int k)
{
    const char digits[] = {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10)};
    return std::string(digits, 2);
}

// A name made of a prefix, the number k in two digits and an extension.
std::string Numbered(std::string_view prefix, int k, std::string_view extension)
{
    std::string name(prefix);
    name += TwoDigits(k);
    name += extension;
    return name;
}

TEST(TrackDataset, TwentyFiveTracksNumberedInTableOrder)
{
    // Odd slots MPEG, even slots AAC, every name 11 bytes long.
    NameTable names;
    for (int k = 1; k <= 25; ++k)
        names.slots[names.count++] = Numbered("track", k, k % 2 == 1 ? ".mp3" : ".m4a");
    Image image;
    BuildImage(image, names, names.count);
    const auto bytes = ImageBytes(image);

    // Track k: MPEG 524 + 2 * 11 = 546 bytes, AAC 523 + 2 * 11 = 545 bytes.
    std::size_t p = 292;
    for (int k = 1; k <= 25; ++k) {
        SCOPED_TRACE("track " + std::to_string(k));
        const bool mpeg = k % 2 == 1;
        const std::uint32_t size = mpeg ? 546 : 545;
        EXPECT_EQ(Slice(bytes, p, 4), Text("tihm"));
        EXPECT_EQ(Slice(bytes, p + 8, 4), B32(size));
        EXPECT_EQ(Slice(bytes, p + 16, 4), B32(175 + 2 * k));  // 177 .. 225
        EXPECT_EQ(Slice(bytes, p + 104, 4), B32(mpeg ? 13 : 188));
        EXPECT_EQ(Slice(bytes, p + 116, 4), B32(10 + k));  // 11 .. 35
        EXPECT_EQ(Slice(bytes, p + 172, 4), B32(10 + k));
        p += size;
    }
    // 13 MPEG and 12 AAC tracks: 13 * 546 + 12 * 545 = 13638 bytes.
    ASSERT_EQ(p, 292u + 13638u);
    EXPECT_EQ(Slice(bytes, 104 + 8, 4), B32(188 + 13638));
    EXPECT_EQ(Slice(bytes, 200 + 8, 4), B32(25));

    // Then two playlist datasets of 1395 + 120 * 25 = 4395 bytes each.
    const std::size_t first = 13930;
    ASSERT_EQ(ImageLength(image), first + 2 * 4395);
    EXPECT_EQ(Slice(bytes, 8, 4), B32(13930 + 2 * 4395));
    for (const std::size_t d : {first, first + 4395}) {
        SCOPED_TRACE("playlist dataset at " + std::to_string(d));
        EXPECT_EQ(Slice(bytes, d, 4), Text("dshm"));
        EXPECT_EQ(Slice(bytes, d + 8, 4), B32(4395));
        EXPECT_EQ(Slice(bytes, d + 188, 12),
                  Hex({'p', 'y', 'h', 'm', 0, 0, 0, 108, 0, 0, 0x10, 0x6F}))
            << "playlist of 1207 + 120 * 25 = 4207 bytes";
        EXPECT_EQ(Slice(bytes, d + 188 + 16, 4), B32(25));
        // The index records still say 25 at byte 28 and stay 80 bytes long.
        const std::uint8_t sortKinds[] = {3, 5, 4, 7, 18};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Slice(bytes, d + 995 + 80 * static_cast<std::size_t>(i), 80),
                      Compose(80, {IndexRecord(0, sortKinds[i], 25)}))
                << "index record " << i + 1;
        }
        for (int k = 1; k <= 25; ++k) {
            const Kind kind = k % 2 == 1 ? Kind::Mpeg : Kind::Aac;
            EXPECT_EQ(Slice(bytes, d + 1395 + 120 * static_cast<std::size_t>(k - 1), 120),
                      Compose(120, {PlaylistItem(0, 176 + 2 * k, 175 + 2 * k, kind),
                                    PositionRecord(76, 176 + 2 * k)}))
                << "playlist item " << k;
        }
    }
}

TEST(TrackDataset, MpegNameOf255Characters)
{
    const std::string name = std::string(251, 'n') + ".mp3";
    ASSERT_EQ(name.size(), 255u);
    const NameTable names = Names({name});
    Image image;
    BuildImage(image, names, names.count);

    // Track size 524 + 2 * 255 = 1034, the track dataset 188 + 1034 = 1222;
    // the two playlist datasets of 1515 bytes follow from 1326.
    ASSERT_EQ(ImageLength(image), 4356u);
    // clang-format off
    const Bytes expected = Compose(1326, {DatabaseHeader(4356),
                                          Dataset(104, 1222, 1),
                                          TrackList(200, 1),
                                          TrackItem(292, Kind::Mpeg, 1034, 177, 11),
                                          String(536, 1, 295, name),
                                          String(831, 4, 43, "ASD"),
                                          String(874, 3, 56, "QEV Company prog"),
                                          String(930, 5, 45, "Genre"),
                                          String(975, 6, 55, "MPEG audio file"),
                                          String(1030, 2, 296, ":" + name)});
    // clang-format on
    EXPECT_TRUE(SameBytes(ImageBytes(image).first(1326), expected));
    EXPECT_EQ(Slice(ImageBytes(image), 1326, 16), Compose(16, {Dataset(0, 1515, 3)}));
    EXPECT_EQ(Slice(ImageBytes(image), 2841, 16), Compose(16, {Dataset(0, 1515, 2)}));
}

// ---------------------------------------------------------------------------
// The two playlist datasets.

struct TableCase {
    const char* label;
    std::vector<std::string> names;
    std::size_t firstPlaylist;  // offset of the first playlist dataset
};

void PrintTo(const TableCase& c, std::ostream* out)
{
    *out << c.label;
}

std::vector<TableCase> PlaylistTables()
{
    std::vector<std::string> mixed;
    for (int k = 1; k <= 25; ++k)
        mixed.push_back(Numbered("t", k, k <= 20 ? ".mp3" : ".m4a"));
    // 20 MPEG tracks of 524 + 14 and 5 AAC tracks of 523 + 14 bytes.
    return {
        {"SingleSong", {"song.mp3"}, 832},
        {"MpegAndAac", {"a.mp3", "bb.m4a"}, 1361},
        {"TwentyFive", mixed, 104 + 188 + 20 * 538 + 5 * 537},
    };
}

class PlaylistDatasets : public testing::TestWithParam<TableCase> {};

TEST_P(PlaylistDatasets, DifferOnlyInByte15OfTheirDatasetRecord)
{
    const TableCase& c = GetParam();
    const NameTable names = Names(c.names);
    Image image;
    BuildImage(image, names, names.count);

    const std::size_t length = 1395 + 120 * c.names.size();
    ASSERT_EQ(ImageLength(image), c.firstPlaylist + 2 * length);
    const auto bytes = ImageBytes(image);
    Bytes first = Slice(bytes, c.firstPlaylist, length);
    Bytes second = Slice(bytes, c.firstPlaylist + length, length);
    ASSERT_EQ(first.size(), length);
    ASSERT_EQ(second.size(), length);

    EXPECT_EQ(first[15], 3);
    EXPECT_EQ(second[15], 2);
    first[15] = second[15] = 0;
    EXPECT_TRUE(SameBytes(second, first));
}

INSTANTIATE_TEST_SUITE_P(Tables, PlaylistDatasets, testing::ValuesIn(PlaylistTables()),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------
// Image size limits.

TEST(ImageSize, LargestDirectoryNamesFitTheBuffer)
{
    // 25 MPEG names of 259 bytes: tracks of 524 + 518 = 1042 bytes.
    NameTable names;
    for (int k = 1; k <= 25; ++k)
        names.slots[names.count++] = Numbered(std::string(253, 'a'), k, ".mp3");
    Image image;
    BuildImage(image, names, names.count);
    EXPECT_EQ(ImageLength(image), 35132u);
    EXPECT_EQ(ImageBytes(image).size(), 35132u);
    EXPECT_EQ(Slice(ImageBytes(image), 8, 4), B32(35132));
}

TEST(ImageSize, LongestUtf8NamesFitTheBufferWithoutGrowingIt)
{
    // The longest name a directory entry delivers is 255 UTF-16 units of
    // three bytes each in UTF-8: 765 bytes. 25 MPEG names of that length
    // (253 CJK characters, two digits, ".mp3"): tracks of 524 + 1530 bytes,
    // 104 + 188 + 25 * 2054 + 2 * 4395 = 60432 bytes in all.
    std::string cjk;
    for (int i = 0; i < 253; ++i)
        cjk += "\xe6\xad\x8c";  // U+6B4C
    std::vector<std::string> names;
    for (int k = 1; k <= 25; ++k)
        names.push_back(Numbered(cjk, k, ".mp3"));
    ASSERT_EQ(names.front().size(), 765u);
    Image image;
    BuildImage(image, Names(names), 25);
    ASSERT_EQ(ImageLength(image), 60432u);
    EXPECT_EQ(image.buffer.size(), 78957u) << "the buffer grew";
    EXPECT_TRUE(SameBytes(ImageBytes(image), ExpectedImage(names)));
}

TEST(ImageSize, LongerNamesAreNeverWrittenPastTheBuffer)
{
    // 25 MPEG names of 2000 bytes: 104 + 188 + 25 * 4524 + 2 * 4395 = 122182,
    // twice the size of the usual buffer.
    NameTable names;
    for (int k = 1; k <= 25; ++k)
        names.slots[names.count++] = Numbered(std::string(1994, 'z'), k, ".mp3");
    Image image;
    BuildImage(image, names, names.count);
    ASSERT_EQ(ImageLength(image), 122182u);
    const auto bytes = ImageBytes(image);
    ASSERT_EQ(bytes.size(), 122182u);
    EXPECT_EQ(Slice(bytes, 8, 4), B32(122182));
    // The last record of the image: the position record of item 25.
    EXPECT_EQ(Slice(bytes, 122182 - 44, 44), Compose(44, {PositionRecord(0, 226)}));
}

}  // namespace
}  // namespace drumo
