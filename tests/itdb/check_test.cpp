// The check's decision: locations as paths below the card's root, and the
// reading held against the card's files, as two tables.
#include "itdb/check.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace drumo {
namespace {

// Checks LocationPath and DecideCheck against a card that exists only as strings in the cases.
// LocationPath turns a colon-separated location into a slash-separated path, or into an empty
// string when the location is refused. DecideCheck takes the reading, the music files and a
// callback that answers whether a path exists. Reading and Faulty build its input from bare
// locations, so a case spells out only what affects the result. The callback also logs its
// questions, which lets a case fix the lookups as well as the outcome.
struct LocationCase {
    const char* location;
    const char* path;  // empty: names no file on the card
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. The quotes keep an empty location and leading spaces visible in a failure message.
void PrintTo(const LocationCase& c, std::ostream* out)
{
    *out << '"' << c.location << '"';
}

class Locations : public testing::TestWithParam<LocationCase> {};

// A component that is exactly "." or ".." refuses the whole location, even where the steps might
// cancel out, while ".hidden.mp3" and "...mp3" are ordinary names. A slash or backslash inside a
// component is refused too, since ":a/b.mp3" would otherwise read as a file in folder a.
TEST_P(Locations, NamePathsBelowTheCardsRoot)
{
    EXPECT_EQ(LocationPath(GetParam().location), GetParam().path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Locations,
    testing::Values(LocationCase{":song.mp3", "song.mp3"},
                    LocationCase{":Кино:Группа крови.mp3", "Кино/Группа крови.mp3"},
                    LocationCase{":iTunes:iTunes_Control:Music:F00:ABCD.mp3",
                                 "iTunes/iTunes_Control/Music/F00/ABCD.mp3"},
                    LocationCase{":.hidden.mp3", ".hidden.mp3"},
                    LocationCase{":...mp3", "...mp3"},
                    LocationCase{": spaced .mp3", " spaced .mp3"},
                    LocationCase{"", ""},
                    LocationCase{"song.mp3", ""},
                    LocationCase{":", ""},
                    LocationCase{"::song.mp3", ""},
                    LocationCase{":a::song.mp3", ""},
                    LocationCase{":a:", ""},
                    LocationCase{":..:etc:passwd", ""},
                    LocationCase{":a:..:..:song.mp3", ""},
                    LocationCase{":.:song.mp3", ""},
                    LocationCase{":a/b.mp3", ""},
                    LocationCase{":a\\b.mp3", ""}));
// clang-format on

TEST(Locations, NulBytesNameNoFile)
{
    // The explicit length 8 carries the text past its NUL; built from the bare literal, the string
    // would end there as ":a". LocationCase holds plain char pointers, so this case cannot be a
    // row of the table.
    EXPECT_EQ(LocationPath(std::string(":a\0b.mp3", 8)), "");
}

ReadTrack At(std::string location)
{
    return {0, 0, "title", "artist", "album", 0, std::move(location)};
}

DatabaseReading Reading(const std::vector<std::string>& locations)
{
    DatabaseReading reading;
    std::uint32_t number = 0;
    for (const std::string& location : locations) {
        reading.tracks.push_back(At(location));
        // Numbers run from 1 in list order, replacing the 0 that At puts in.
        reading.tracks.back().number = ++number;
    }
    return reading;
}

DatabaseReading Faulty(const std::vector<std::string>& locations)
{
    // The tracks stay in place beside the fault, so NotWellFormed shows that a faulty reading
    // gives no found entries and no lookups even though its a.mp3 is on the card.
    DatabaseReading reading = Reading(locations);
    reading.fault = ReadFault::PastTheEnd;
    // In the images of image_test.cpp the first track record starts at this offset.
    reading.faultOffset = 292;
    reading.faultRecord = "mhit";
    return reading;
}

struct CheckCase {
    const char* label;
    // nullopt stands for no database at all, which differs from a reading with no tracks: the
    // first expects CheckNoDatabase, the second CheckAgrees or CheckDiffers.
    std::optional<DatabaseReading> reading;
    std::vector<std::string> musicFiles;  // in the card's order
    // Kept apart from musicFiles because a track counts as found by this set alone:
    // KeptInTheDatabasesFolder has no music files and still agrees.
    std::set<std::string> files;          // every file on the card
    // One entry per track in track order, or empty when there is no usable reading.
    std::vector<bool> found;
    // Follows the order of musicFiles.
    std::vector<std::string> unlisted;
    int exitCode;
    // Refused locations do not appear here. LocationOutOfTheCard puts "../a.mp3" among the files,
    // so a lookup that slipped through would succeed and show up.
    std::vector<std::string> asked;  // the paths fileExists is asked, in order
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.label;
}

class Check : public testing::TestWithParam<CheckCase> {};

TEST_P(Check, DecidesFromTheReadingAndTheCard)
{
    const CheckCase& c = GetParam();
    std::vector<std::string> asked;
    // The log keeps order and repeats: TwoTracksOneFile expects a.mp3 twice, so remembering
    // earlier answers would fail it.
    const CheckOutcome outcome = DecideCheck(c.reading, c.musicFiles, [&](const std::string& path) {
        asked.push_back(path);
        return c.files.contains(path);
    });
    EXPECT_EQ(outcome.found, c.found);
    EXPECT_EQ(outcome.unlisted, c.unlisted);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(asked, c.asked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Check,
    testing::Values(
        CheckCase{"NoDatabase", std::nullopt, {"a.mp3"}, {"a.mp3"}, {}, {}, CheckNoDatabase, {}},
        CheckCase{"NotWellFormed", Faulty({":a.mp3"}), {"a.mp3"}, {"a.mp3"}, {}, {},
                  CheckNoDatabase, {}},
        CheckCase{"Agrees", Reading({":a.mp3", ":b.m4a"}), {"b.m4a", "a.mp3"},
                  {"a.mp3", "b.m4a"}, {true, true}, {}, CheckAgrees, {"a.mp3", "b.m4a"}},
        CheckCase{"InSubfolders", Reading({":Кино:Группа крови.mp3"}), {"Кино/Группа крови.mp3"},
                  {"Кино/Группа крови.mp3"}, {true}, {}, CheckAgrees, {"Кино/Группа крови.mp3"}},
        CheckCase{"FileGone", Reading({":a.mp3", ":gone.mp3"}), {"a.mp3"}, {"a.mp3"},
                  {true, false}, {}, CheckDiffers, {"a.mp3", "gone.mp3"}},
        CheckCase{"FilesNotListed", Reading({":a.mp3"}), {"new.m4a", "a.mp3", "Кино/Песня.mp3"},
                  {"a.mp3", "new.m4a", "Кино/Песня.mp3"}, {true}, {"new.m4a", "Кино/Песня.mp3"},
                  CheckDiffers, {"a.mp3"}},
        // Music kept by another writer in the database's own folder, which
        // the scan never searches.
        CheckCase{"KeptInTheDatabasesFolder",
                  Reading({":iTunes:iTunes_Control:Music:F00:ABCD.mp3"}), {},
                  {"iTunes/iTunes_Control/Music/F00/ABCD.mp3"}, {true}, {}, CheckAgrees,
                  {"iTunes/iTunes_Control/Music/F00/ABCD.mp3"}},
        CheckCase{"NoTracksNoMusic", Reading({}), {}, {}, {}, {}, CheckAgrees, {}},
        CheckCase{"NoTracksSomeMusic", Reading({}), {"a.mp3"}, {"a.mp3"}, {}, {"a.mp3"},
                  CheckDiffers, {}},
        // A location is compared byte for byte: where the system finds the
        // file in another case, the music file is still not listed.
        CheckCase{"OtherCase", Reading({":Song.MP3"}), {"song.mp3"}, {"Song.MP3", "song.mp3"},
                  {true}, {"song.mp3"}, CheckDiffers, {"Song.MP3"}},
        // A location that leads nowhere on the card is never looked up.
        CheckCase{"LocationOutOfTheCard", Reading({":..:a.mp3", ":", ""}), {}, {"../a.mp3"},
                  {false, false, false}, {}, CheckDiffers, {}},
        CheckCase{"TwoTracksOneFile", Reading({":a.mp3", ":a.mp3"}), {"a.mp3"}, {"a.mp3"},
                  {true, true}, {}, CheckAgrees, {"a.mp3", "a.mp3"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace drumo
