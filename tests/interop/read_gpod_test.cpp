// Our database reader against libgpod's, on the same files: databases that
// the image builder makes, and databases that libgpod writes for the
// phones' card layout (big-endian, UTF-8 texts, its own longer records and
// the datasets it adds). Both readers must see the same tracks.
#include "itdb/check.h"
#include "itdb/image.h"
#include "itdb/read.h"
#include "scan/scan.h"
#include "tests/support/gpod_reader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Both readings of one file, track by track.
void ExpectSameTracks(const DatabaseReading& ours, const test::GpodDatabase& gpod)
{
    // A fatal check, since the loop indexes both lists by one counter. It returns only from this
    // helper, so each caller makes the comparison its last step.
    ASSERT_EQ(ours.tracks.size(), gpod.tracks.size());
    for (std::size_t i = 0; i < ours.tracks.size(); ++i) {
        const ReadTrack& a = ours.tracks[i];
        const test::GpodTrack& b = gpod.tracks[i];
        // Our reader numbers tracks from 1 in list order, so the track at index 0 must carry
        // number 1.
        EXPECT_EQ(a.number, i + 1);
        EXPECT_EQ(a.identifier, b.id) << i;
        EXPECT_EQ(a.title, b.title) << i;
        EXPECT_EQ(a.artist, b.artist) << i;
        EXPECT_EQ(a.album, b.album) << i;
        EXPECT_EQ(a.length, b.length) << i;
        EXPECT_EQ(a.location, b.location) << i;
    }
}

// The length is passed along with the pointer, so zero bytes inside a binary database don't cut
// the string short.
std::string Bytes(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct BuiltCase {
    // The label is also the test's name suffix, so within one instantiation it must be unique and
    // hold only letters, digits and underscores.
    const char* label;
    std::vector<std::string> names;
    std::vector<TrackTexts> texts;  // per track; missing ones take the fixed texts
};

// GoogleTest finds this overload by argument-dependent lookup and shows the label in place of a
// dump of the parameter.
void PrintTo(const BuiltCase& c, std::ostream* out)
{
    *out << c.label;
}

class BuiltImages : public testing::TestWithParam<BuiltCase> {};

TEST_P(BuiltImages, ReadAlikeByBoth)
{
    NameTable names;
    TrackTextTable texts;
    for (const std::string& name : GetParam().names)
        names.slots[names.count++] = name;
    for (std::size_t k = 0; k < GetParam().texts.size(); ++k)
        texts[k] = GetParam().texts[k];
    Image image;
    BuildImage(image, names, names.count, texts);
    test::TempFolder temp;
    const fs::path file = temp.path / "iTunesdb";
    // The image goes to disk because libgpod opens a path. Our reader then loads that same file,
    // so both judge identical bytes.
    test::WriteFile(file, Bytes(ImageBytes(image)));

    test::GpodDatabase gpod;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(file.string(), gpod, error)) << error;
    const DatabaseReading ours = ReadDatabase(test::ReadFile(file));
    ASSERT_TRUE(WellFormed(ours)) << ours.faultRecord << " at " << ours.faultOffset;
    // Compared with the input as well as with libgpod, so a track that both readers miss still
    // fails the test.
    EXPECT_EQ(ours.tracks.size(), names.count);
    ExpectSameTracks(ours, gpod);
}

std::vector<std::string> TwentyFive()
{
    std::vector<std::string> names;
    // The loop runs up to the limit itself, alternating kinds: 1 gives "1 song.mp3", 2 gives "2
    // Песня.m4a".
    for (int k = 1; k <= MaxMusicFiles; ++k) {
        std::string name = std::to_string(k);
        name += k % 2 == 0 ? " Песня.m4a" : " song.mp3";
        names.push_back(name);
    }
    return names;
}

std::string LongName()
{
    // 251 letters and the four of ".mp3" make 255 bytes. The parentheses select the
    // count-and-character constructor; braces would mean a list of characters.
    std::string name(251, 'x');
    name += ".mp3";
    return name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltImages,
    testing::Values(
        BuiltCase{"SingleSong", {"song.mp3"}, {}},
        BuiltCase{"MpegAndAac", {"a.mp3", "bb.m4a"}, {}},
        BuiltCase{"TwentyFive", TwentyFive(), {}},
        BuiltCase{"LongName", {LongName()}, {}},
        BuiltCase{"TextsFromTags",
                  {"01.mp3", "02.m4a"},
                  {{"Группа крови", "Кино", "Группа крови", "Рок"}, {"", "Metallica", "", ""}}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

struct WrittenCase {
    const char* label;
    // Both the input for libgpod and the values expected back from our reader.
    std::vector<test::GpodTrackToWrite> tracks;
};

void PrintTo(const WrittenCase& c, std::ostream* out)
{
    *out << c.label;
}

class GpodWritten : public testing::TestWithParam<WrittenCase> {};

TEST_P(GpodWritten, ReadAlikeByBoth)
{
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    std::string error;
    const std::string file = test::WriteWithGpod(card.path.string(), GetParam().tracks, error);
    // An empty path is how the writer reports failure, with the reason left in error.
    ASSERT_FALSE(file.empty()) << error;

    const std::vector<std::uint8_t> bytes = test::ReadFile(file);
    // Must come before the next check, which views the first four bytes without a bounds check of
    // its own.
    ASSERT_GE(bytes.size(), 4u);
    // The record tag "mhbd" appears reversed when the byte order is swapped. Without this check a
    // little-endian file could pass and leave the big-endian reading untested.
    ASSERT_EQ(Bytes({bytes.data(), 4}), "dbhm") << "libgpod wrote no big-endian database";
    const DatabaseReading ours = ReadDatabase(bytes);
    ASSERT_TRUE(WellFormed(ours)) << ours.faultRecord << " at " << ours.faultOffset;
    ASSERT_EQ(ours.tracks.size(), GetParam().tracks.size());
    // Our reading is held against the given values first and against libgpod's afterwards, so a
    // failure here points to our reader or the writing, not to libgpod's reading.
    for (std::size_t i = 0; i < ours.tracks.size(); ++i) {
        const test::GpodTrackToWrite& given = GetParam().tracks[i];
        EXPECT_EQ(ours.tracks[i].title, given.title) << i;
        EXPECT_EQ(ours.tracks[i].artist, given.artist) << i;
        EXPECT_EQ(ours.tracks[i].album, given.album) << i;
        EXPECT_EQ(ours.tracks[i].length, given.length) << i;
        EXPECT_EQ(ours.tracks[i].location, given.location) << i;
    }
    test::GpodDatabase gpod;
    ASSERT_TRUE(test::ReadWithGpod(file, gpod, error)) << error;
    ExpectSameTracks(ours, gpod);
}

std::vector<test::GpodTrackToWrite> Hundred()
{
    std::vector<test::GpodTrackToWrite> tracks;
    for (int k = 0; k < 100; ++k) {
        // The longest result, such as ":iTunes:iTunes_Control:Music:F17:T037.mp3", has 41
        // characters and a terminator, well within the 64.
        char location[64];
        std::snprintf(location, sizeof location, ":iTunes:iTunes_Control:Music:F%02d:T%03d.mp3",
                      k % 20, k);
        std::string title = "Track ";
        title += std::to_string(k);
        tracks.push_back(
            {title, "Artist", "Album", static_cast<std::uint32_t>(180000 + k), location});
    }
    return tracks;
}

std::string LongLocation()
{
    std::string location = ":";
    // The colon, 250 letters and ".mp3" add up to 255 characters.
    location.append(250, 'n');
    location += ".mp3";
    return location;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GpodWritten,
    testing::Values(
        WrittenCase{"TwoTracks",
                    {{"Группа крови", "Кино", "Группа крови", 285000, ":Кино:Группа крови.mp3"},
                     {"Song", "Metallica", "Black", 1, ":song.mp3"}}},
        WrittenCase{"HundredInTheMusicFolders", Hundred()},
        WrittenCase{"UnsetTexts", {{"", "", "", 0, ":a.mp3"}, {"Title", "", "", 5, ""}}},
        WrittenCase{"LongTexts",
                    {{std::string(255, 't'), std::string(200, 'a'), std::string(100, 'b'),
                      0xFFFFFFFF, LongLocation()}}}),
    [](const auto& info) { return std::string(info.param.label); });

// A card that libgpod filled: the check finds the files its locations name
// and the music file that no track lists.
TEST(GpodWritten, CheckedAgainstTheCard)
{
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    fs::create_directories(card.path / "iTunes" / "iTunes_Control" / "Music" / "F00");
    // Only ABCD.mp3 is created; GONE.mp3 is named by the second track but stays absent, which
    // gives the false in the expected results.
    test::WriteFile(card.path / "iTunes" / "iTunes_Control" / "Music" / "F00" / "ABCD.mp3");
    test::WriteFile(card.path / "song.mp3");
    std::string error;
    const std::string file =
        test::WriteWithGpod(card.path.string(),
                            {{"One", "", "", 1000, ":iTunes:iTunes_Control:Music:F00:ABCD.mp3"},
                             {"Two", "", "", 2000, ":iTunes:iTunes_Control:Music:F00:GONE.mp3"}},
                            error);
    ASSERT_FALSE(file.empty()) << error;
    // No track's location names song.mp3, so the whole list must come back as unlisted.
    const std::vector<std::string> musicFiles = {"song.mp3"};
    const CheckOutcome outcome =
        DecideCheck(ReadDatabase(test::ReadFile(file)), musicFiles,
                    [&](const std::string& path) { return fs::is_regular_file(card.path / path); });
    EXPECT_EQ(outcome.found, (std::vector<bool>{true, false}));
    EXPECT_EQ(outcome.unlisted, musicFiles);
    EXPECT_EQ(outcome.exitCode, CheckDiffers);
}

}  // namespace
}  // namespace drumo
