// The database reader against images composed from the record tables and
// images from the builder, against images damaged on purpose (each fault
// named with its offset and record), and over every byte of an image
// changed or cut off.
#include "itdb/image.h"
#include "itdb/read.h"
#include "scan/scan.h"
#include "tests/support/expected_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace drumo {

// How a track read shows in a failure (found by the argument's namespace).
void PrintTo(const ReadTrack& t, std::ostream* out)
{
    *out << t.number << " #" << t.identifier << " \"" << t.title << "\" / \"" << t.artist
         << "\" / \"" << t.album << "\" " << t.length << " ms at \"" << t.location << '"';
}

namespace {

using test::Bytes;
using test::ExpectedTrack;
using test::Kind;

constexpr std::uint32_t kFixedLength = 0x00FEFEFE;  // the track item's bytes 40-43: 00 FE FE FE

// What the reader must find for the tracks that the composed image holds:
// each text the tag's or else the fixed one, the location ":" and the name.
std::vector<ReadTrack> ExpectedReading(const std::vector<ExpectedTrack>& tracks)
{
    std::vector<ReadTrack> read;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const ExpectedTrack& t = tracks[i];
        const auto k = static_cast<std::uint32_t>(i + 1);
        read.push_back({k, 2 * k + 175, t.title.empty() ? t.name : t.title,
                        t.artist.empty() ? "ASD" : t.artist,
                        t.album.empty() ? "QEV Company prog" : t.album, kFixedLength,
                        ":" + t.name});
    }
    return read;
}

ExpectedTrack Mpeg(std::string name)
{
    return {std::move(name), Kind::Mpeg};
}

struct ImageCase {
    const char* label;
    std::vector<ExpectedTrack> tracks;
};

void PrintTo(const ImageCase& c, std::ostream* out)
{
    *out << c.label;
}

std::vector<ExpectedTrack> ManyTracks(int count, std::size_t nameLength)
{
    std::vector<ExpectedTrack> tracks;
    for (int k = 1; k <= count; ++k) {
        std::string name = std::to_string(k) + " ";
        name.resize(nameLength - 4, k % 2 == 0 ? 'x' : 0xD0);
        tracks.push_back(
            {name + (k % 3 == 0 ? ".m4a" : ".mp3"), k % 3 == 0 ? Kind::Aac : Kind::Mpeg});
    }
    return tracks;
}

class Images : public testing::TestWithParam<ImageCase> {};

TEST_P(Images, ComposedFromTheTablesReadBack)
{
    const DatabaseReading reading = ReadDatabase(test::ExpectedImage(GetParam().tracks));
    EXPECT_TRUE(WellFormed(reading)) << reading.faultRecord << " at " << reading.faultOffset;
    EXPECT_EQ(reading.tracks, ExpectedReading(GetParam().tracks));
}

TEST_P(Images, BuiltReadBack)
{
    const auto& tracks = GetParam().tracks;
    NameTable names;
    TrackTextTable texts;
    for (const ExpectedTrack& t : tracks) {
        texts[names.count] = {t.title, t.artist, t.album, t.genre};
        names.slots[names.count++] = t.name;
    }
    Image image;
    BuildImage(image, names, names.count, texts);
    const DatabaseReading reading = ReadDatabase(ImageBytes(image));
    EXPECT_TRUE(WellFormed(reading)) << reading.faultRecord << " at " << reading.faultOffset;
    EXPECT_EQ(reading.tracks, ExpectedReading(tracks));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Images,
    testing::Values(
        ImageCase{"SingleSong", {Mpeg("song.mp3")}},
        ImageCase{"MpegAndAac", {Mpeg("a.mp3"), {"bb.m4a", Kind::Aac}}},
        ImageCase{"Cyrillic", {Mpeg("Кино - Группа крови.mp3"), Mpeg("Песня.mp3")}},
        ImageCase{"TextsFromTags",
                  {{"01.mp3", Kind::Mpeg, "Группа крови", "Кино", "Группа крови", "Рок"},
                   {"02.m4a", Kind::Aac, "", "Metallica", "", ""},
                   {"03.mp3", Kind::Mpeg, "Only the title", "", "", ""}}},
        ImageCase{"TwentyFiveLongNames", ManyTracks(MaxMusicFiles, 255)},
        ImageCase{"LongestNames", ManyTracks(3, 3 * 255)}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// ---------------------------------------------------------------------------
// Damaged images: song.mp3 alone, whose records lie at offsets the tables
// give (header 0, track dataset 104, track list 200, track item 292, its
// string records at 536, 584, 627, 683, 728 and 783, the playlist datasets
// at 832 and 2347, the end at 3862).

void PutBE32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

void PutText(Bytes& bytes, std::size_t at, std::string_view text)
{
    for (std::size_t k = 0; k < text.size(); ++k)
        bytes[at + k] = static_cast<std::uint8_t>(text[k]);
}

struct DamageCase {
    const char* label;
    std::function<void(Bytes&)> damage;
    ReadFault fault;
    std::size_t offset;
    const char* record;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.label;
}

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, StopsWhereItStopsMakingSense)
{
    Bytes bytes = test::ExpectedImage(std::vector<std::string>{"song.mp3"});
    ASSERT_EQ(bytes.size(), 3862u);
    GetParam().damage(bytes);
    const DatabaseReading reading = ReadDatabase(bytes);
    EXPECT_EQ(reading.fault, GetParam().fault);
    EXPECT_EQ(reading.faultOffset, GetParam().offset);
    EXPECT_EQ(reading.faultRecord, GetParam().record);
    EXPECT_EQ(WellFormed(reading), GetParam().fault == ReadFault::None);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Damaged,
    testing::Values(
        DamageCase{"Empty", [](Bytes& b) { b.clear(); }, ReadFault::Empty, 0, ""},
        DamageCase{"ShorterThanAHead", [](Bytes& b) { b.resize(10); }, ReadFault::PastTheEnd, 0,
                   "mhbd"},
        DamageCase{"TagCutShort", [](Bytes& b) { b.resize(2); }, ReadFault::PastTheEnd, 0, "bd"},
        DamageCase{"LastByteMissing", [](Bytes& b) { b.pop_back(); }, ReadFault::PastTheEnd, 0,
                   "mhbd"},
        DamageCase{"LittleEndianTag", [](Bytes& b) { PutText(b, 0, "mhbd"); },
                   ReadFault::NotADatabase, 0, "dbhm"},
        DamageCase{"NoTextTag", [](Bytes& b) { PutText(b, 0, "\x01\xff" "ab"); },
                   ReadFault::NotADatabase, 0, "ba??"},
        DamageCase{"HeaderLengthZero", [](Bytes& b) { PutBE32(b, 4, 0); }, ReadFault::BadLength,
                   0, "mhbd"},
        DamageCase{"HeaderBeyondTotal", [](Bytes& b) { PutBE32(b, 4, 4000); },
                   ReadFault::BadLength, 0, "mhbd"},
        DamageCase{"TrackDatasetPastTheHeaderEnd", [](Bytes& b) { PutBE32(b, 112, 3800); },
                   ReadFault::PastTheEnd, 104, "mhsd"},
        DamageCase{"TrackCountTooHigh", [](Bytes& b) { PutBE32(b, 208, 2); },
                   ReadFault::WrongTrackCount, 200, "mhlt"},
        DamageCase{"TrackCountZero", [](Bytes& b) { PutBE32(b, 208, 0); },
                   ReadFault::WrongTrackCount, 200, "mhlt"},
        DamageCase{"TrackListPastTheDataset", [](Bytes& b) { PutBE32(b, 204, 700); },
                   ReadFault::PastTheEnd, 200, "mhlt"},
        DamageCase{"NoTrackList",
                   [](Bytes& b) {
                       PutText(b, 200, "xxxx");  // an unknown record of 92 bytes
                       PutBE32(b, 208, 92);
                   },
                   ReadFault::NoTrackList, 104, "mhsd"},
        DamageCase{"TrackItemPastTheDataset", [](Bytes& b) { PutBE32(b, 300, 541); },
                   ReadFault::PastTheEnd, 292, "mhit"},
        DamageCase{"TrackItemHeaderTooShort", [](Bytes& b) { PutBE32(b, 296, 40); },
                   ReadFault::BadLength, 292, "mhit"},
        DamageCase{"TrackItemTotalBelowHeader", [](Bytes& b) { PutBE32(b, 300, 200); },
                   ReadFault::BadLength, 292, "mhit"},
        DamageCase{"TitleTextPastTheRecord", [](Bytes& b) { PutBE32(b, 536 + 28, 9); },
                   ReadFault::BadString, 536, "mhod"},
        DamageCase{"TitleRecordTooShortForText", [](Bytes& b) { PutBE32(b, 536 + 8, 39); },
                   ReadFault::BadString, 536, "mhod"},
        DamageCase{"ArtistRecordOfNoLength", [](Bytes& b) { PutBE32(b, 584 + 8, 0); },
                   ReadFault::BadLength, 584, "mhod"},
        DamageCase{"LocationPastTheTrackItem", [](Bytes& b) { PutBE32(b, 783 + 8, 50); },
                   ReadFault::PastTheEnd, 783, "mhod"},
        DamageCase{"NoTrackDataset", [](Bytes& b) { PutBE32(b, 104 + 12, 9); },
                   ReadFault::NoTrackDataset, 0, "mhbd"},
        DamageCase{"PlaylistDatasetPastTheEnd", [](Bytes& b) { PutBE32(b, 2347 + 8, 1516); },
                   ReadFault::PastTheEnd, 2347, "mhsd"},
        // What the reader does not know it passes over.
        DamageCase{"UnknownDatasetType", [](Bytes& b) { PutBE32(b, 832 + 12, 77); },
                   ReadFault::None, 0, ""},
        DamageCase{"UnknownTopRecord", [](Bytes& b) { PutText(b, 832, "abcd"); },
                   ReadFault::None, 0, ""},
        DamageCase{"HeaderEndsAfterTheTracks", [](Bytes& b) { PutBE32(b, 8, 832); },
                   ReadFault::None, 0, ""}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// Records the reader does not know inside the track item are passed over,
// and a UTF-16 text is read as UTF-8.
TEST(Damaged, PassesOverWhatItDoesNotKnow)
{
    Bytes bytes = test::ExpectedImage(std::vector<std::string>{"song.mp3"});
    PutBE32(bytes, 584 + 12, 100);  // the artist's record: a data object of another type
    PutText(bytes, 627, "zzzz");    // the album's: an unknown record
    PutBE32(bytes, 536 + 24, 1);    // the title: UTF-16 (big-endian), eight bytes
    PutText(bytes, 536 + 40, "\x04\x1f\x04\x35\xd8\x3c\xdf\xb8");
    const DatabaseReading reading = ReadDatabase(bytes);
    ASSERT_TRUE(WellFormed(reading)) << reading.faultRecord << " at " << reading.faultOffset;
    ASSERT_EQ(reading.tracks.size(), 1u);
    EXPECT_EQ(reading.tracks[0], (ReadTrack{1, 177, "Пе🎸", "", "", kFixedLength, ":song.mp3"}));
}

TEST(Damaged, UnpairedSurrogatesAndOddBytesOfUtf16)
{
    Bytes bytes = test::ExpectedImage(std::vector<std::string>{"song.mp3"});
    PutBE32(bytes, 536 + 24, 1);
    PutBE32(bytes, 536 + 28, 7);  // three units and a byte left over
    PutText(bytes, 536 + 40, std::string_view("\xdc\x00\x00\x41\xd8\x00\x42", 7));
    const DatabaseReading reading = ReadDatabase(bytes);
    ASSERT_TRUE(WellFormed(reading));
    EXPECT_EQ(reading.tracks.at(0).title, "\xef\xbf\xbd"
                                          "A\xef\xbf\xbd");
}

// Every byte changed, every length cut off: the reader ends in a reading
// or a fault that lies inside the bytes, and never reads past them (the
// sanitizers' run of the suite sees it).
TEST(Damaged, EveryByteChangedAndEveryCut)
{
    const Bytes image = test::ExpectedImage(std::vector<std::string>{"a.mp3", "bb.m4a"});
    for (std::size_t length = 0; length < image.size(); ++length) {
        const Bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length));
        const DatabaseReading reading = ReadDatabase(cut);
        EXPECT_FALSE(WellFormed(reading)) << "cut to " << length;
    }
    for (std::size_t at = 0; at < image.size(); ++at) {
        for (const std::uint8_t value : {0x00, 0x7F, 0xFF}) {
            Bytes changed = image;
            changed[at] = value;
            const DatabaseReading reading = ReadDatabase(changed);
            if (!WellFormed(reading)) {
                EXPECT_LT(reading.faultOffset, changed.size()) << at;
                EXPECT_LE(reading.faultRecord.size(), 4u) << at;
            }
            EXPECT_LE(reading.tracks.size(), 2u) << at;
        }
    }
}

}  // namespace
}  // namespace drumo
