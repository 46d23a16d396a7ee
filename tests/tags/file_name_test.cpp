// What a file's name gives where no tag gives it: the title, the artist of
// "Artist - Title", the track (and disc) number; and how that fills a
// track's fields.
#include "tags/file_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace drumo {
namespace {

struct NameCase {
    const char* label;
    std::string name;
    std::string title;
    std::string artist;      // of "Artist - Title"
    std::string splitTitle;  // of "Artist - Title"
    std::uint32_t track = 0;
    std::uint32_t disc = 0;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.label;
}

class FileNameReading : public testing::TestWithParam<NameCase> {};

TEST_P(FileNameReading, GivesWhatAReaderExpects)
{
    const NameCase& c = GetParam();
    const FileNameTexts texts = TextsFromFileName(c.name);
    EXPECT_EQ(texts.title, c.title);
    EXPECT_EQ(texts.artist, c.artist);
    EXPECT_EQ(texts.splitTitle, c.splitTitle);
    EXPECT_EQ(texts.trackNumber, c.track);
    EXPECT_EQ(texts.discNumber, c.disc);
}

// 300 two-byte letters: 600 bytes.
std::string Zhe(int letters)
{
    std::string text;
    for (int i = 0; i < letters; ++i)
        text += "ж";
    return text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, FileNameReading,
    testing::Values(
        // The title is the name without its extension.
        NameCase{"Plain", "song.mp3", "song", "", ""},
        NameCase{"Aac", "tune.m4a", "tune", "", ""},
        NameCase{"UpperCaseExtension", "Song.MP3", "Song", "", ""},
        NameCase{"OnlyTheLastExtension", "Song.remix.mp3", "Song.remix", "", ""},
        NameCase{"DotInsideTheName", "Mr. Brightside.mp3", "Mr. Brightside", "", ""},
        NameCase{"NoExtension", "mp3", "mp3", "", ""},
        // A name that is only an extension is a name: it stays the title.
        NameCase{"OnlyAnExtension", ".mp3", ".mp3", "", ""},
        NameCase{"OnlyAnAacExtension", ".m4a", ".m4a", "", ""},
        NameCase{"DotsAndAnExtension", "..mp3", "..mp3", "", ""},
        NameCase{"SpaceAndAnExtension", " .mp3", ".mp3", "", ""},
        // "Artist - Title", at a dash with a space on each side.
        NameCase{"ArtistAndTitle", "Кино - Группа крови.mp3", "Кино - Группа крови", "Кино",
                 "Группа крови"},
        NameCase{"HyphenInTheArtist", "AC-DC - Back in Black.mp3", "AC-DC - Back in Black",
                 "AC-DC", "Back in Black"},
        NameCase{"HyphenAndDigitInTheArtist", "Би-2 - Полковнику никто не пишет.mp3",
                 "Би-2 - Полковнику никто не пишет", "Би-2", "Полковнику никто не пишет"},
        NameCase{"EnDash", "Artist \xE2\x80\x93 Title.mp3", "Artist \xE2\x80\x93 Title", "Artist",
                 "Title"},
        NameCase{"EmDash", "Artist \xE2\x80\x94 Title.m4a", "Artist \xE2\x80\x94 Title", "Artist",
                 "Title"},
        NameCase{"FirstDashSplits", "a - b - c.mp3", "a - b - c", "a", "b - c"},
        NameCase{"ExtraSpacesTrimmed", "Artist  -  Title .mp3", "Artist  -  Title", "Artist",
                 "Title"},
        NameCase{"DashWithoutSpaces", "Artist-Title.mp3", "Artist-Title", "", ""},
        NameCase{"DashWithOneSpace", "Artist -Title.mp3", "Artist -Title", "", ""},
        NameCase{"OnlyADash", "- .mp3", "-", "", ""},
        NameCase{"NoArtist", " - Song.mp3", "- Song", "", ""},
        NameCase{"NoTitle", "Artist - .mp3", "Artist -", "", ""},
        // A leading track number, and what is left the title.
        NameCase{"NumberAndSpace", "01 Кино - Группа крови.mp3", "Кино - Группа крови", "Кино",
                 "Группа крови", 1},
        NameCase{"NumberAndDot", "01. Song.mp3", "Song", "", "", 1},
        NameCase{"NumberAndDash", "01 - Song.mp3", "Song", "", "", 1},
        NameCase{"NumberDashArtistDashTitle", "07 - Кино - Группа крови.mp3",
                 "Кино - Группа крови", "Кино", "Группа крови", 7},
        NameCase{"DiscAndTrack", "1-01 Song.mp3", "Song", "", "", 1, 1},
        NameCase{"DiscAndTrackAndArtist", "2-12 - Artist - Song.mp3", "Artist - Song", "Artist",
                 "Song", 12, 2},
        NameCase{"ThreeDigitsWithAZero", "099 Song.mp3", "Song", "", "", 99},
        NameCase{"OneDigitAndDot", "1. Song.mp3", "Song", "", "", 1},
        NameCase{"OneDigitAndDash", "9 - Song.mp3", "Song", "", "", 9},
        NameCase{"NumberIsAllTheName", "01.mp3", "01", "", "", 1},
        NameCase{"DiscAndTrackAreAllTheName", "1-01.mp3", "1-01", "", "", 1, 1},
        NameCase{"NumberAndSpaceOnly", "01 .mp3", "01", "", "", 1},
        NameCase{"NumberAndDashOnly", "01 - .mp3", "01 -", "", "", 1},
        // Numbers that are part of the title.
        NameCase{"NumberAtTheEnd", "Track03.mp3", "Track03", "", ""},
        NameCase{"NumberJoinedToLetters", "2Pac - Changes.mp3", "2Pac - Changes", "2Pac",
                 "Changes"},
        NameCase{"NumberJoinedByAHyphen", "01-Intro.mp3", "01-Intro", "", ""},
        NameCase{"OneDigitAndSpace", "3 Doors Down - Kryptonite.mp3",
                 "3 Doors Down - Kryptonite", "3 Doors Down", "Kryptonite"},
        NameCase{"ThreeDigitsNoZero", "311 - Amber.mp3", "311 - Amber", "311", "Amber"},
        NameCase{"FourDigits", "1999.mp3", "1999", "", ""},
        NameCase{"TrackZero", "00 Intro.mp3", "00 Intro", "", ""},
        NameCase{"DiscZero", "0-01 Song.mp3", "0-01 Song", "", ""},
        NameCase{"DiscWithoutATrack", "24-7 Song.mp3", "24-7 Song", "", ""},
        // Two digits and a space are a track number even where a band's name
        // starts so: the name cannot tell.
        NameCase{"TwoDigitBand", "50 Cent - In da Club.mp3", "Cent - In da Club", "Cent",
                 "In da Club", 50},
        // Underscores are spaces in a name without one, before the split.
        NameCase{"Underscores", "01_Kino_-_Gruppa_krovi.mp3", "Kino - Gruppa krovi", "Kino",
                 "Gruppa krovi", 1},
        NameCase{"UnderscoresBesideSpaces", "My_Band - Song.mp3", "My_Band - Song", "My_Band",
                 "Song"},
        NameCase{"UnderscoresInLetters", "Caf\xC3\xA9_del_Mar.mp3", "Café del Mar", "", ""},
        // Cleaned as a tag's text is.
        NameCase{"ControlCharacter", "Tab\tName.mp3", "Tab Name", "", ""},
        NameCase{"LongNameCutAt255", Zhe(300) + ".mp3", Zhe(127), "", ""},
        NameCase{"LongArtistAndTitle", Zhe(200) + " - " + Zhe(200) + ".mp3", Zhe(127), Zhe(127),
                 Zhe(127)},
        // A name that is no text gives nothing: its title stays the name.
        NameCase{"NotUtf8", "caf\xE9.mp3", "", "", ""},
        NameCase{"Empty", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

struct FillCase {
    const char* label;
    TrackTexts tags;
    std::uint32_t tagTrack;
    std::uint32_t tagDisc;
    std::string name;
    TrackTexts texts;
    std::uint32_t track;
    std::uint32_t disc;
    FromFileName from;
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.label;
}

class FillingFromTheName : public testing::TestWithParam<FillCase> {};

TEST_P(FillingFromTheName, FillsOnlyWhatNoTagGives)
{
    const FillCase& c = GetParam();
    TrackTexts texts = c.tags;
    std::uint32_t track = c.tagTrack;
    std::uint32_t disc = c.tagDisc;
    const FromFileName from = FillFromFileName(texts, track, disc, TextsFromFileName(c.name));
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(track, c.track);
    EXPECT_EQ(disc, c.disc);
    EXPECT_EQ(from, c.from);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, FillingFromTheName,
    testing::Values(
        FillCase{"NoTags", {}, 0, 0, "01 Кино - Группа крови.mp3",
                 {"Группа крови", "Кино", "", ""}, 1, 0, {true, true, true, false}},
        FillCase{"NoTagsNoArtistInTheName", {}, 0, 0, "Song.mp3", {"Song", "", "", ""}, 0, 0,
                 {true, false, false, false}},
        // A tag's artist keeps the name whole as the title.
        FillCase{"TagArtistOnly", {"", "Кино", "", ""}, 0, 0, "Кино - Группа крови.mp3",
                 {"Кино - Группа крови", "Кино", "", ""}, 0, 0, {true, false, false, false}},
        // A tag's title keeps the artist the fixed one.
        FillCase{"TagTitleOnly", {"Группа крови", "", "", ""}, 0, 0, "Кино - Группа крови.mp3",
                 {"Группа крови", "", "", ""}, 0, 0, {}},
        FillCase{"TagTitleAndArtist", {"T", "A", "", ""}, 0, 0, "01 Кино - Группа крови.mp3",
                 {"T", "A", "", ""}, 1, 0, {false, false, true, false}},
        FillCase{"TagTrackNumberKept", {}, 5, 0, "01 Song.mp3", {"Song", "", "", ""}, 5, 0,
                 {true, false, false, false}},
        FillCase{"DiscFromTheNameBesideATagTrack", {"T", "", "", ""}, 3, 0, "2-05 Song.mp3",
                 {"T", "", "", ""}, 3, 2, {false, false, false, true}},
        FillCase{"TagDiscKept", {}, 0, 4, "2-05 Song.mp3", {"Song", "", "", ""}, 5, 4,
                 {true, false, true, false}},
        // Album and genre are never the name's.
        FillCase{"AlbumAndGenreKept", {"", "", "Album", "Rock"}, 0, 0, "A - B.mp3",
                 {"B", "A", "Album", "Rock"}, 0, 0, {true, true, false, false}},
        FillCase{"NameNotUtf8", {}, 0, 0, "01 caf\xE9.mp3", {}, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace drumo
