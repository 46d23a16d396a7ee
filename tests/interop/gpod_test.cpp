// A pressed database read back by libgpod: every track with its texts, and
// the master playlist listing the tracks in table order.
#include "output/press.h"
#include "tests/support/expected_image.h"
#include "tests/support/gpod_reader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// One press to check: `mpeg` and `aac` name the files to create, and the list a name stands in
// also decides its place in the table and the file type expected for it.
struct GpodCase {
    const char* label;
    std::vector<std::string> mpeg;
    std::vector<std::string> aac;
    int limit = MaxMusicFiles;  // --limit
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GpodCase.
void PrintTo(const GpodCase& c, std::ostream* out)
{
    *out << c.label;
}

// Numbers run from 1 without zero padding: Numbered("song ", 15, ".mp3") gives "song 1.mp3" to
// "song 15.mp3". An `n` of 0 gives an empty list.
std::vector<std::string> Numbered(const char* prefix, int n, const char* extension)
{
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) {
        std::string name = prefix;
        name += std::to_string(i);
        name += extension;
        names.push_back(name);
    }
    return names;
}

class ReadBackWithGpod : public testing::TestWithParam<GpodCase> {};

TEST_P(ReadBackWithGpod, SeesEveryTrackAndTheMasterPlaylist)
{
    const GpodCase& c = GetParam();
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    for (const auto* names : {&c.mpeg, &c.aac}) {
        for (const std::string& name : *names)
            test::WriteFile(card.path / name);
    }
    {
        // CreateDatabase is given no path, so the press depends on the current folder; the block
        // limits the life of `inside` to the press.
        test::CurrentFolder inside(card.path);
        PressOptions options;
        options.limit = c.limit;
        CreateDatabase(options);
    }

    // The table order: MPEG names, then AAC names, each in directory order.
    std::vector<std::string> order;
    const std::vector<std::string> listing = test::DirectoryOrder(card.path);
    // Two passes over one listing put every MPEG name before the first AAC name, wherever the
    // folder lists them. Entries in neither list, such as the database's own folder, drop out
    // here.
    for (const auto* names : {&c.mpeg, &c.aac}) {
        const std::set<std::string> wanted(names->begin(), names->end());
        for (const std::string& name : listing) {
            if (wanted.count(name) != 0)
                order.push_back(name);
        }
    }
    // The first names up to the limit.
    if (order.size() > static_cast<std::size_t>(c.limit))
        order.resize(static_cast<std::size_t>(c.limit));
    // Built from the whole list, not the cut table, as it only tells the kinds apart: LimitHundred
    // keeps 70 MPEG names and 30 AAC names.
    const std::set<std::string> mpeg(c.mpeg.begin(), c.mpeg.end());
    EXPECT_TRUE(test::SameBytes(test::ReadFile(test::DatabaseFileIn(card.path)),
                                test::ExpectedImage(order)));

    test::GpodDatabase database;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(test::DatabaseFileIn(card.path).string(), database, error))
        << error;

    // Fatal on a mismatch, because the loop below indexes `tracks` by the size of `order`.
    ASSERT_EQ(database.tracks.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const test::GpodTrack& track = database.tracks[i];
        SCOPED_TRACE("track " + std::to_string(i + 1) + ": " + order[i]);
        // Ids start at 177 and go up by 2, so the third track has 181.
        EXPECT_EQ(track.id, 177 + 2 * i);
        EXPECT_EQ(track.title, order[i]);
        EXPECT_EQ(track.artist, "ASD");
        EXPECT_EQ(track.album, "QEV Company prog");
        EXPECT_EQ(track.genre, "Genre");
        EXPECT_EQ(track.fileType, mpeg.count(order[i]) != 0 ? "MPEG audio file" : "ACC audio file");
        EXPECT_EQ(track.location, ":" + order[i]);
    }

    // Both playlist datasets hold the same playlist; it is seen once.
    EXPECT_EQ(database.playlists.size(), 1u);
    // Counted because the checks inside the loop pass unnoticed if no playlist is marked as
    // master.
    int masters = 0;
    for (const test::GpodPlaylist& playlist : database.playlists) {
        if (!playlist.master)
            continue;
        ++masters;
        EXPECT_EQ(playlist.name, "DRUMO TRANS");
        // Titles are the file names here, so this one comparison covers the number of members,
        // their identity and their order.
        EXPECT_EQ(playlist.memberTitles, order);
    }
    EXPECT_EQ(masters, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Presses, ReadBackWithGpod,
    testing::Values(GpodCase{"SingleSong", {"song.mp3"}, {}},
                    GpodCase{"MpegAndAac", {"a.mp3"}, {"bb.m4a"}},
                    GpodCase{"TwentyFive", Numbered("song ", 15, ".mp3"),
                             Numbered("tune ", 10, ".m4a")},
                    // --limit: every record that counts the tracks follows it.
                    GpodCase{"LimitOne", {"a.mp3", "b.mp3"}, {"c.m4a"}, 1},
                    GpodCase{"LimitHundred", Numbered("song ", 70, ".mp3"),
                             Numbered("tune ", 50, ".m4a"), 100},
                    GpodCase{"LimitHundredOfFewer", Numbered("song ", 30, ".mp3"),
                             Numbered("tune ", 10, ".m4a"), 100},
                    GpodCase{"Limit255", Numbered("song ", 200, ".mp3"),
                             Numbered("tune ", 100, ".m4a"), 255}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace drumo
