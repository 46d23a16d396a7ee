// The database image against hand-written expectations: every record is
// placed at its absolute offset, its fields are those of the record tables,
// and every byte that no record gives a value must be zero.
#include "itdb/image.h"
#include "scan/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// Vocabulary of the expectations.

Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Hex(std::initializer_list<std::uint8_t> bytes)
{
    return Bytes(bytes);
}

Bytes B8(std::uint8_t value)
{
    return {value};
}

// Unsigned 32-bit, most significant byte first.
Bytes B32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// A field at an offset counted from the record's first tag byte.
struct Field {
    std::size_t offset;
    Bytes bytes;
};

// A record placed at an absolute offset of the image.
struct Record {
    std::size_t at;
    std::vector<Field> fields;
};

enum class Kind { Mpeg, Aac };

// ---------------------------------------------------------------------------
// The records, field by field.

Record DatabaseHeader(std::uint32_t total)
{
    return {0,
            {{0, Text("dbhm")},
             {4, B32(104)},
             {8, B32(total)},
             {12, B32(1)},
             {16, B32(13)},
             {20, B32(3)},
             {24, Text("Drumo :)")},
             {32, B8(0x02)}}};
}

Record Dataset(std::size_t at, std::uint32_t total, std::uint32_t type)
{
    return {at, {{0, Text("dshm")}, {4, B32(96)}, {8, B32(total)}, {12, B32(type)}}};
}

Record TrackList(std::size_t at, std::uint32_t count)
{
    return {at, {{0, Text("tlhm")}, {4, B32(92)}, {8, B32(count)}}};
}

Record TrackItem(std::size_t at, Kind kind, std::uint32_t size, std::uint32_t id,
                 std::uint32_t serial)
{
    const bool mpeg = kind == Kind::Mpeg;
    return {at,
            {{0, Text("tihm")},
             {4, B32(244)},
             {8, B32(size)},
             {12, B32(6)},
             {16, B32(id)},
             {20, B32(1)},
             {40, Hex({0x00, 0xFE, 0xFE, 0xFE})},
             {104, B32(mpeg ? 13 : 188)},
             {116, B32(serial)},
             {121, B8(mpeg ? 0x28 : 0x14)},
             {124, Hex({0x00, 0x00, 0xFF, 0xFF})},
             {136, mpeg ? Hex({0x47, 0x2C, 0x44, 0x00}) : Hex({0x46, 0xFA, 0x00, 0x00})},
             {145, B8(mpeg ? 0x0C : 0x33)},
             {147, B8(0x01)},
             {164, B8(0x02)},
             {172, B32(serial)}}};
}

// A string record; `total` is written out by hand, the text length is the
// text's own.
Record String(std::size_t at, std::uint32_t type, std::uint32_t total, std::string_view text)
{
    return {at,
            {{0, Text("dohm")},
             {4, B32(24)},
             {8, B32(total)},
             {12, B32(type)},
             {24, B32(2)},
             {28, B32(static_cast<std::uint32_t>(text.size()))},
             {32, B8(0x01)},
             {40, Text(text)}}};
}

Record PlaylistList(std::size_t at)
{
    return {at, {{0, Text("plhm")}, {4, B32(92)}, {8, B32(1)}}};
}

Record Playlist(std::size_t at, std::uint32_t total, std::uint32_t items)
{
    return {at,
            {{0, Text("pyhm")},
             {4, B32(108)},
             {8, B32(total)},
             {12, B32(7)},
             {16, B32(items)},
             {20, B8(0x01)},
             {41, B8(0x01)},
             {44, B32(1)}}};
}

Record PlaylistTitle(std::size_t at)
{
    return String(at, 1, 51, "DRUMO TRANS");
}

Record ViewRecord(std::size_t at)
{
    // Column entries at 56 + 16 * (entry - 1): number, width, flag.
    return {at,
            {{0, Text("dohm")},
             {4, B32(24)},
             {8, B32(648)},
             {12, B32(100)},
             {40, Hex({0x00, 0x84})},
             {42, Hex({0x00, 0x01})},
             {44, B32(1)},
             {48, B32(9)},
             {56, Hex({0x00, 1, 0x00, 35, 0})},
             {72, Hex({0x00, 2, 0x00, 200, 0})},
             {88, Hex({0x00, 13, 0x00, 59, 0})},
             {104, Hex({0x00, 4, 0x00, 125, 0})},
             {120, Hex({0x00, 3, 0x00, 125, 0})},
             {136, Hex({0x00, 8, 0x00, 80, 0})},
             {152, Hex({0x00, 23, 0x00, 79, 1})},
             {168, Hex({0x00, 20, 0x00, 80, 1})},
             {184, Hex({0x00, 21, 0x00, 125, 1})}}};
}

Record IndexRecord(std::size_t at, std::uint8_t sortKind, std::uint8_t count)
{
    return {at,
            {{0, Text("dohm")},
             {4, B32(24)},
             {8, B32(80)},
             {12, B32(52)},
             {24, B8(sortKind)},
             {28, B8(count)},
             {72, B8(0x01)}}};
}

Record PlaylistItem(std::size_t at, std::uint32_t position, std::uint32_t id, Kind kind)
{
    return {at,
            {{0, Text("pihm")},
             {4, B32(76)},
             {8, B32(120)},
             {12, B32(1)},
             {20, B32(position)},
             {24, B32(id)},
             {28, B32(kind == Kind::Mpeg ? 13 : 188)}}};
}

Record PositionRecord(std::size_t at, std::uint32_t position)
{
    return {at,
            {{0, Text("dohm")}, {4, B32(24)}, {8, B32(44)}, {12, B32(100)}, {24, B32(position)}}};
}

// ---------------------------------------------------------------------------
// Composition and comparison.

// The expected image: `length` zero bytes with the records' fields stored in
// them. Fields that reach past the end or overlap each other are mistakes of
// the expectation itself and fail the test.
Bytes Compose(std::size_t length, const std::vector<Record>& records)
{
    Bytes image(length, 0);
    std::vector<bool> taken(length, false);
    for (const Record& record : records) {
        for (const Field& field : record.fields) {
            const std::size_t start = record.at + field.offset;
            if (start + field.bytes.size() > length) {
                ADD_FAILURE() << "expected field at " << start << " reaches past " << length;
                continue;
            }
            for (std::size_t i = 0; i < field.bytes.size(); ++i) {
                if (taken[start + i])
                    ADD_FAILURE() << "expected fields overlap at " << start + i;
                taken[start + i] = true;
                image[start + i] = field.bytes[i];
            }
        }
    }
    return image;
}

// Compares the built image with the expected bytes, naming the first few
// offsets that differ.
testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual, const Bytes& expected)
{
    std::ostringstream diff;
    int shown = 0;
    std::size_t differing = 0;
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (actual[i] == expected[i])
            continue;
        ++differing;
        if (shown++ < 12)
            diff << "\n  offset " << i << ": got " << int(actual[i]) << ", expected "
                 << int(expected[i]);
    }
    if (differing == 0 && actual.size() == expected.size())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "image length " << actual.size() << ", expected "
                                       << expected.size() << "; " << differing
                                       << " differing bytes" << diff.str();
}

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
             {{0, Hex({0x64, 0x62, 0x68, 0x6d, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x0f,
                       0x16, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00,
                       0x00, 0x03})},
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

INSTANTIATE_TEST_SUITE_P(KnownImages, GoldenImage, testing::Values(SingleSong(), MpegAndAac()),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------
// Single records and larger tables.

TEST(StringRecord, GenreRecordIs45Bytes)
{
    Image image;
    ClearImage(image);
    ASSERT_EQ(image.buffer.size(), 60000u);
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
    Bytes whole(60000, 0);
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
