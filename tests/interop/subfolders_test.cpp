// Presses with --subfolders on card trees in real temporary folders: the
// locations our reader finds in the database, the entries passed over, and
// the file that libgpod resolves each location to.
#include "itdb/read.h"
#include "output/press.h"
#include "platform/posix/calls.h"
#include "scan/scan.h"
#include "scan/subfolders.h"
#include "tests/support/gpod_reader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// A path below the card of `n` copies of "я" (one UTF-16 unit, two bytes).
std::string Ya(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "я";
    return text;
}

// Texts one after the other (GCC 12 warns of "x" + std::string wrongly).
std::string Cat(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text.append(part);
    return text;
}

const std::string kLongFolder = Cat({Ya(120), "/", Ya(120)});  // 241 units

struct TreeCase {
    const char* label;
    std::vector<std::string> files;                          // created, with their folders
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    ScanOrder order;
    int limit;
    std::vector<std::string> locations;  // the database's, in its order
    std::vector<std::pair<std::string, PassedOver::Why>> passedOver;  // sorted by path
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.label;
}

class PressWithSubfolders : public testing::TestWithParam<TreeCase> {};

// The path below the card that a location names.
std::string PathOf(const std::string& location)
{
    std::string path = location.substr(1);
    std::replace(path.begin(), path.end(), ':', '/');
    return path;
}

TEST_P(PressWithSubfolders, LocatesEachFileByItsPathFromTheRoot)
{
    const TreeCase& c = GetParam();
    test::CardFolder card;
    for (const std::string& file : c.files) {
        const fs::path path = card.Root() / test::NamePath(file);
        fs::create_directories(path.parent_path());
        test::WriteFile(path, file);
    }
    for (const auto& [link, target] : c.links)
        fs::create_symlink(target, card.Root() / test::NamePath(link));

    NameTable table;
    ScanMusicFiles(table, c.limit, c.order, true);
    std::vector<std::pair<std::string, PassedOver::Why>> passedOver;
    for (const PassedOver& entry : table.passedOver)
        passedOver.emplace_back(entry.path, entry.why);
    std::sort(passedOver.begin(), passedOver.end());
    EXPECT_EQ(passedOver, c.passedOver);

    PressOptions options;
    options.limit = c.limit;
    options.order = c.order;
    options.subfolders = true;
    CreateDatabase(options);
    const std::vector<std::uint8_t> bytes = test::ReadFile(card.Database());
    const DatabaseReading reading = ReadDatabase(bytes);
    ASSERT_TRUE(WellFormed(reading));
    std::vector<std::string> locations;
    for (const ReadTrack& track : reading.tracks) {
        locations.push_back(track.location);
        // Without tags a track's title is its file's name, without folders.
        const std::string path = PathOf(track.location);
        EXPECT_EQ(track.title, path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(locations, c.locations);

    std::vector<std::string> found;
    std::string error;
    ASSERT_TRUE(
        test::FilesFoundByGpod(card.Database().string(), card.Root().string(), found, error))
        << error;
    ASSERT_EQ(found.size(), c.locations.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const fs::path expected = card.Root() / test::NamePath(PathOf(c.locations[i]));
        EXPECT_EQ(found[i], expected.string()) << c.locations[i];
        // The file is the one written for that path: it holds its path.
        const std::vector<std::uint8_t> content = test::ReadFile(found[i]);
        EXPECT_EQ(std::string(content.begin(), content.end()), PathOf(c.locations[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, PressWithSubfolders,
    testing::Values(
        TreeCase{"AlbumFoldersInNameOrder",
                 {"b.mp3", "Кино/Группа крови.mp3", "Кино/Звезда.m4a", "a.m4a",
                  "Кино/Live/Кукушка.mp3", "ДДТ/Осень.mp3", "ДДТ/cover.jpg"},
                 {},
                 ScanOrder::Name,
                 MaxMusicFiles,
                 {":a.m4a", ":b.mp3", ":ДДТ:Осень.mp3", ":Кино:Группа крови.mp3",
                  ":Кино:Звезда.m4a", ":Кино:Live:Кукушка.mp3"},
                 {}},
        // In the folder's order too a folder's files come first, its MPEG
        // names before its AAC ones.
        TreeCase{"FilesBeforeSubfoldersInFolderOrder",
                 {"A/a.mp3", "y.m4a", "z.mp3"},
                 {},
                 ScanOrder::Folder,
                 MaxMusicFiles,
                 {":z.mp3", ":y.m4a", ":A:a.mp3"},
                 {}},
        // The database's own folder in any case at the root, never below.
        TreeCase{"DatabaseFolderNeverSearched",
                 {"iTunes/iTunes_Control/Music/F00/x.mp3", "ITUNES/y.mp3", "Sub/iTunes/z.mp3"},
                 {},
                 ScanOrder::Name,
                 MaxMusicFiles,
                 {":Sub:iTunes:z.mp3"},
                 {}},
        TreeCase{"NamesWithTheLocationsSeparator",
                 {"Кино/a:b.mp3", "x:y/c.mp3", "Кино/d.mp3"},
                 {},
                 ScanOrder::Name,
                 MaxMusicFiles,
                 {":Кино:d.mp3"},
                 {{"x:y", PassedOver::Colon}, {"Кино/a:b.mp3", PassedOver::Colon}}},
        // 241 + 1 + 9 + 4 = 255 units is taken, 256 is not.
        TreeCase{"PathsOverTheBound",
                 {Cat({kLongFolder, "/", Ya(9), ".mp3"}), Cat({kLongFolder, "/", Ya(10), ".mp3"})},
                 {},
                 ScanOrder::Name,
                 MaxMusicFiles,
                 {Cat({":", Ya(120), ":", Ya(120), ":", Ya(9), ".mp3"})},
                 {{Cat({kLongFolder, "/", Ya(10), ".mp3"}), PassedOver::TooLong}}},
        // A loop of links, a link to the root and to a folder: none followed.
        TreeCase{"LinksNeverFollowed",
                 {"A/s.mp3"},
                 {{"A/loop", ".."}, {"A/self", "."}, {"B", "A"}, {"A/C", "D"}, {"D", "A/C"}},
                 ScanOrder::Name,
                 MaxMusicFiles,
                 {":A:s.mp3"},
                 {{"A/C", PassedOver::Link},
                  {"A/loop", PassedOver::Link},
                  {"A/self", PassedOver::Link},
                  {"B", PassedOver::Link},
                  {"D", PassedOver::Link}}},
        TreeCase{"TheLimitOverTheWholeTree",
                 {"A/1.mp3", "A/2.mp3", "B/3.mp3"},
                 {},
                 ScanOrder::Name,
                 2,
                 {":A:1.mp3", ":A:2.mp3"},
                 {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A folder that cannot be read adds nothing and is told; the others are
// read. (The search's opendir is refused for it, as for a folder without
// read permission, which a test run as root could still read.)
TEST(PressWithSubfolders, PassesOverAFolderThatCannotBeRead)
{
    test::CardFolder card;
    for (const char* file : {"Locked/x.mp3", "Open/y.mp3"}) {
        fs::create_directories((card.Root() / file).parent_path());
        test::WriteFile(card.Root() / file);
    }
    static const SearchCalls refusing{
        [](const char* folder) -> DIR* {
            if (std::strcmp(folder, "Locked") == 0) {
                errno = EACCES;
                return nullptr;
            }
            return ::opendir(folder);
        },
        [](DIR* dir) { return ::readdir(dir); },
        [](DIR* dir) { return ::closedir(dir); },
    };
    const SearchCalls* before = SetSearchCalls(&refusing);
    NameTable table;
    ScanMusicFiles(table, MaxMusicFiles, ScanOrder::Name, true);
    SetSearchCalls(before);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(FileName(table, 1), "Open/y.mp3");
    ASSERT_EQ(table.passedOver.size(), 1u);
    EXPECT_EQ(table.passedOver[0].path, "Locked");
    EXPECT_EQ(table.passedOver[0].why, PassedOver::Unreadable);
}

// UTF-16 units of a path: the bound's measure.
TEST(Utf16Units, CountsAsWindowsDoes)
{
    EXPECT_EQ(Utf16Units(""), 0u);
    EXPECT_EQ(Utf16Units("a/b.mp3"), 7u);
    EXPECT_EQ(Utf16Units("Кино"), 4u);
    EXPECT_EQ(Utf16Units("歌"), 1u);
    EXPECT_EQ(Utf16Units("🎸"), 2u);  // a surrogate pair
    EXPECT_EQ(Utf16Units("\xff\xfe"
                         "a"),
              3u);                      // no UTF-8: a unit a byte
    EXPECT_EQ(Utf16Units("\xd0"), 1u);  // a character cut short
}

}  // namespace
}  // namespace drumo
