// Presses with --tags in real card folders: the database is the composed
// one for the texts the tags give (the fixed ones where none does), the
// same on every system; on Linux libgpod reads the texts back. Without
// --tags the same card gives the database of names alone.
#include "itdb/image.h"
#include "itdb/read.h"
#include "output/press.h"
#include "tests/support/expected_image.h"
#include "tests/support/tag_reader.h"
#include "tests/support/tagged_files.h"
#include "tests/support/temp_folder.h"

#ifdef DRUMO_WITH_GPOD
#include "tests/support/gpod_reader.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using test::Encoding;

struct Song {
    std::string name;
    std::string bytes;
    TrackTexts texts;                       // what the tags give, and where they give none the name
    std::vector<test::Field> numbers = {};  // what the file gives, besides its size
};

// Four MPEG-1 Layer III frames of 128 kbit/s at 44,100 Hz (header FF FB 90
// 00): 4 x 1152 samples, 104 ms; the sample rate times 65536 at 60, as a
// single at 136.
std::vector<test::Field> MpegAudioNumbers()
{
    return {{40, test::B32(104)},
            {56, test::B32(128)},
            {60, test::B32(44100u << 16)},
            {136, test::Hex({0x47, 0x2C, 0x44, 0x00})}};
}

std::vector<test::Field> Numbered(std::vector<test::Field> fields, std::uint32_t track)
{
    fields.push_back({44, test::B32(track)});
    return fields;
}

std::vector<Song> Songs()
{
    const std::string audio = test::MpegAudio();
    // clang-format off
    return {
        {"Кино - Группа крови.mp3",
         test::Id3v2(3, {{"TIT2", Encoding::Latin1, "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8"},
                         {"TPE1", Encoding::Latin1, "\xCA\xE8\xED\xEE"},
                         {"TALB", Encoding::Latin1, "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8"},
                         {"TCON", Encoding::Latin1, "(17)"}}) +
             audio,
         {"Группа крови", "Кино", "Группа крови", "Rock"}, MpegAudioNumbers()},
        {"motorhead.mp3", audio + test::Id3v1("Ace of Spades", "Mot\xF6rhead", "", 17),
         {"Ace of Spades", "Motörhead", "", "Rock"}, MpegAudioNumbers()},
        {"untagged.mp3", audio, {"untagged", "", "", ""}, MpegAudioNumbers()},
        {"Песня.m4a",
         test::Mp4({{"\xA9nam", "Кукушка"}, {"\xA9" "ART", "Виктор Цой"}, {"\xA9" "alb", std::string(300, 'a')}}),
         {"Кукушка", "Виктор Цой", std::string(255, 'a'), ""}},
        {"歌.m4a", "not an MP4 file", {"歌", "", "", ""}},
        // What the names give where no tag does: "Artist - Title" and a
        // leading track number; a tag's title keeps the name's artist out.
        {"01 Кино - Группа крови.mp3", audio, {"Группа крови", "Кино", "", ""},
         Numbered(MpegAudioNumbers(), 1)},
        {"AC-DC - Back in Black.mp3", audio + test::Id3v1("Back in Black", "", ""),
         {"Back in Black", "", "", ""}, MpegAudioNumbers()},
        {"2Pac - Changes.mp3", audio, {"Changes", "2Pac", "", ""}, MpegAudioNumbers()},
        {"Track03.mp3", audio, {"Track03", "", "", ""}, MpegAudioNumbers()},
    };
    // clang-format on
}

// The table the scan fills: MPEG names, then AAC names, each in the folder's
// order.
std::vector<test::ExpectedTrack> ExpectedTracks(const fs::path& card,
                                                const std::vector<Song>& songs, bool tags)
{
    std::map<std::string, test::ExpectedTrack> byName;
    for (const Song& song : songs) {
        const TrackTexts texts = tags ? song.texts : TrackTexts{};
        std::vector<test::Field> numbers;
        if (tags) {
            numbers = song.numbers;
            numbers.push_back({36, test::B32(static_cast<std::uint32_t>(song.bytes.size()))});
        }
        byName[song.name] = {song.name,   test::KindOfName(song.name),
                             texts.title, texts.artist,
                             texts.album, texts.genre,
                             numbers};
    }
    std::vector<test::ExpectedTrack> tracks;
    for (const test::Kind kind : {test::Kind::Mpeg, test::Kind::Aac}) {
        for (const std::string& name : test::DirectoryOrder(card)) {
            const auto found = byName.find(name);
            if (found != byName.end() && found->second.kind == kind)
                tracks.push_back(found->second);
        }
    }
    return tracks;
}

class TagsPress : public testing::TestWithParam<bool> {};

TEST_P(TagsPress, DatabaseIsTheComposedOneForTheTexts)
{
    const bool tags = GetParam();
    const std::vector<Song> songs = Songs();
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    for (const Song& song : songs)
        test::WriteFile(card.path / test::NamePath(song.name), song.bytes);
    const std::vector<test::ExpectedTrack> tracks = ExpectedTracks(card.path, songs, tags);
    ASSERT_EQ(tracks.size(), songs.size()) << "a name was not created as written";

    {
        test::CurrentFolder inside(card.path);
        CreateDatabase(PressOptions{.tags = tags, .tagReader = test::BuiltTagReader()});
    }
    const fs::path database = test::DatabaseFileIn(card.path);
    EXPECT_TRUE(test::SameBytes(test::ReadFile(database), test::ExpectedImage(tracks)));

#ifdef DRUMO_WITH_GPOD
    test::GpodDatabase read;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(database.string(), read, error)) << error;
    ASSERT_EQ(read.tracks.size(), tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(tracks[i].name);
        const test::ExpectedTrack& t = tracks[i];
        EXPECT_EQ(read.tracks[i].title, t.title.empty() ? t.name : t.title);
        EXPECT_EQ(read.tracks[i].artist, t.artist.empty() ? "ASD" : t.artist);
        EXPECT_EQ(read.tracks[i].album, t.album.empty() ? "QEV Company prog" : t.album);
        EXPECT_EQ(read.tracks[i].genre, t.genre.empty() ? "Genre" : t.genre);
        EXPECT_EQ(read.tracks[i].location, ":" + t.name);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, TagsPress, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tags" : "NamesAlone"; });

// --order=tags: by album (case-blind, Latin before Cyrillic), then by disc
// and track number, then by name, files without an album last; with more
// files than the limit the first in that order are taken, with their tags'
// texts and numbers.
struct TagOrderCase {
    const char* label;
    int limit;
    std::vector<std::string> expected;  // the names taken, in order
};

class TagOrderPress : public testing::TestWithParam<TagOrderCase> {};

TEST_P(TagOrderPress, TakesTheFirstByAlbumThenName)
{
    const std::string audio = test::MpegAudio();
    const auto album = [&](const std::string& text) {
        return test::Id3v2(4, {{"TALB", Encoding::Utf8, text}}) + audio;
    };
    // clang-format off
    const std::map<std::string, std::pair<std::string, std::string>> songs = {
        // name: the file's bytes, the album its tags give
        {"b.mp3", {album("Группа крови"), "Группа крови"}},
        {"c.m4a", {test::Mp4({{"\xA9" "alb", "группа крови"}}), "группа крови"}},
        {"a.mp3", {album("Звезда по имени Солнце"), "Звезда по имени Солнце"}},
        {"10 d.mp3", {album("Acoustic"), "Acoustic"}},
        {"z.mp3", {audio, ""}},
        {"0.mp3", {audio + test::Id3v1("Title", "", ""), ""}},
        {"2 e.m4a", {"not an MP4 file", ""}},
    };
    // clang-format on
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    for (const auto& [name, song] : songs)
        test::WriteFile(card.path / test::NamePath(name), song.first);
    {
        test::CurrentFolder inside(card.path);
        CreateDatabase(PressOptions{.limit = GetParam().limit,
                                    .order = ScanOrder::Tags,
                                    .tagReader = test::BuiltTagReader()});
    }
    // Listed as --tags lists them: a title from the tags or from the name
    // without its extension (and "10 " as the track number), the size and
    // the MPEG files' audio numbers.
    const std::map<std::string, std::string> titles = {{"0.mp3", "Title"},
                                                       {"10 d.mp3", "d"},
                                                       {"2 e.m4a", "2 e"}};
    std::vector<test::ExpectedTrack> tracks;
    for (const std::string& name : GetParam().expected) {
        const auto title = titles.find(name);
        std::vector<test::Field> numbers;
        if (test::KindOfName(name) == test::Kind::Mpeg)
            numbers = MpegAudioNumbers();
        if (name == "10 d.mp3")
            numbers = Numbered(numbers, 10);
        numbers.push_back({36, test::B32(static_cast<std::uint32_t>(songs.at(name).first.size()))});
        tracks.push_back({name, test::KindOfName(name),
                          title != titles.end() ? title->second : name.substr(0, name.rfind('.')),
                          "", songs.at(name).second, "", numbers});
    }
    EXPECT_TRUE(test::SameBytes(test::ReadFile(test::DatabaseFileIn(card.path)),
                                test::ExpectedImage(tracks)));
}

// Within an album the tags' disc and track numbers decide before the names:
// a file without a disc number before the second disc's.
TEST(TagOrderNumbers, TracksOfAnAlbumByDiscThenNumber)
{
    const std::string audio = test::MpegAudio();
    const auto tagged = [&](const char* track, const char* disc) {
        std::vector<test::TextFrame> frames = {{"TALB", Encoding::Utf8, "Album"},
                                               {"TRCK", Encoding::Utf8, track}};
        if (*disc != '\0')
            frames.push_back({"TPOS", Encoding::Utf8, disc});
        return test::Id3v2(4, frames) + audio;
    };
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    test::WriteFile(card.path / "a.mp3", tagged("2", ""));
    test::WriteFile(card.path / "b.mp3", tagged("1", "2"));
    test::WriteFile(card.path / "c.mp3", tagged("1", ""));
    {
        test::CurrentFolder inside(card.path);
        CreateDatabase(PressOptions{.order = ScanOrder::Tags, .tagReader = test::BuiltTagReader()});
    }
    const std::vector<std::uint8_t> bytes = test::ReadFile(test::DatabaseFileIn(card.path));
    const DatabaseReading reading = ReadDatabase(bytes);
    std::vector<std::string> locations;
    for (const ReadTrack& track : reading.tracks)
        locations.push_back(track.location);
    EXPECT_EQ(locations, (std::vector<std::string>{":c.mp3", ":a.mp3", ":b.mp3"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Orders, TagOrderPress,
    testing::Values(
        TagOrderCase{"All", 25, {"10 d.mp3", "b.mp3", "c.m4a", "a.mp3", "0.mp3", "2 e.m4a", "z.mp3"}},
        TagOrderCase{"FirstFour", 4, {"10 d.mp3", "b.mp3", "c.m4a", "a.mp3"}},
        TagOrderCase{"FirstOne", 1, {"10 d.mp3"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// The largest image: 25 MPEG tracks of 765-byte names, titled by their
// names, with 255-byte artist, album and genre texts and every number from
// the file given (they lie within the track item's header).
TEST(LargestImageWithTags, IsTheComposedOne)
{
    std::string uta;
    for (int i = 0; i < 253; ++i)
        uta += "\xe6\xad\x8c";  // U+6B4C
    NameTable names;
    TrackTextTable texts;
    TrackNumberTable numbers;
    std::vector<test::ExpectedTrack> tracks;
    for (int k = 1; k <= 25; ++k) {
        const std::string name = uta + std::to_string(k + 10) + ".mp3";
        const std::string text = std::string(254, static_cast<char>('a' + k)) + "z";
        names.slots[names.count++] = name;
        texts[static_cast<std::size_t>(k - 1)] = {"", text, text, text};
        const auto u = static_cast<std::uint32_t>(k);
        // clang-format off
        numbers[static_cast<std::size_t>(k - 1)] = {0xFFFFFFF0 + u, 0xFFFFFF00 + u, u, 25, 9999,
                                                    320, 48000, 9999, 9999};
        tracks.push_back({name, test::Kind::Mpeg, "", text, text, text,
                          {{36, test::B32(0xFFFFFFF0 + u)},
                           {40, test::B32(0xFFFFFF00 + u)},
                           {44, test::B32(u)},
                           {48, test::B32(25)},
                           {52, test::B32(9999)},
                           {56, test::B32(320)},
                           {60, test::Hex({0xBB, 0x80, 0x00, 0x00})},
                           {92, test::B32(9999)},
                           {96, test::B32(9999)},
                           {136, test::Hex({0x47, 0x3B, 0x80, 0x00})}}});
        // clang-format on
    }
    Image image;
    BuildImage(image, names, names.count, texts, numbers);
    ASSERT_EQ(ImageLength(image), 78957u);
    EXPECT_EQ(image.buffer.size(), 78957u) << "the buffer grew";
    const auto bytes = ImageBytes(image);
    EXPECT_TRUE(test::SameBytes(bytes, test::ExpectedImage(tracks)));

#ifdef DRUMO_WITH_GPOD
    test::TempFolder temp;
    const fs::path file = temp.path / "iTunesdb";
    test::WriteFile(file, std::string(bytes.begin(), bytes.end()));
    test::GpodDatabase read;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(file.string(), read, error)) << error;
    ASSERT_EQ(read.tracks.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(read.tracks[i].title, tracks[i].name);
        EXPECT_EQ(read.tracks[i].artist, tracks[i].artist);
        EXPECT_EQ(read.tracks[i].album, tracks[i].album);
        EXPECT_EQ(read.tracks[i].genre, tracks[i].genre);
    }
#endif
}

}  // namespace
}  // namespace drumo
