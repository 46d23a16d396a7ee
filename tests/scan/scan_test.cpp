// The music file scan in real folders. The expected table is the folder's
// listing in the system's directory order (never sorted) cut down to the names each pass must take:
// the MPEG names first, then the AAC names, 25 at most; the names beyond
// those are the ones left out.
#include "scan/scan.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

enum class EntryType { File, Folder, Link };

struct Entry {
    std::string name;
    EntryType type = EntryType::File;
};

struct ScanCase {
    const char* label;
    std::vector<Entry> entries;  // created in this order
    std::set<std::string> mpeg;  // names the MPEG pass must take
    std::set<std::string> aac;   // names the AAC pass must take
    int count;
};

void PrintTo(const ScanCase& c, std::ostream* out)
{
    *out << c.label;
}

// `n` files named prefix + number + extension, created from the highest
// number down so that creation order is not name order either.
std::vector<Entry> Files(const std::string& prefix, int n, const std::string& extension)
{
    std::vector<Entry> entries;
    for (int i = n; i >= 1; --i)
        entries.push_back({prefix + std::to_string(i) + extension});
    return entries;
}

std::set<std::string> Names(const std::vector<Entry>& entries)
{
    std::set<std::string> names;
    for (const Entry& entry : entries)
        names.insert(entry.name);
    return names;
}

std::vector<Entry> Join(std::vector<Entry> a, const std::vector<Entry>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Interleaves two lists so that neither kind is created first.
std::vector<Entry> Interleave(const std::vector<Entry>& a, const std::vector<Entry>& b)
{
    std::vector<Entry> mixed;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < b.size())
            mixed.push_back(b[i]);
        if (i < a.size())
            mixed.push_back(a[i]);
    }
    return mixed;
}

std::vector<ScanCase> Cases()
{
    const auto mp3x30 = Files("m", 30, ".mp3");
    const auto mp3x20 = Files("m", 20, ".mp3");
    const auto mp3x24 = Files("m", 24, ".mp3");
    const auto m4ax3 = Files("a", 3, ".m4a");
    const auto m4ax10 = Files("a", 10, ".m4a");
    const std::string cyrillic = "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3";  // Песня
    const std::string cjk = "\xe6\xad\x8c.m4a";                                   // 歌
    const std::string guitar = "\xf0\x9f\x8e\xb8.mp3";  // U+1F3B8, two UTF-16 units
    return {
        {"Empty", {}, {}, {}, 0},
        {"SingleSong", {{"song.mp3"}}, {"song.mp3"}, {}, 1},
        {"MpegAndAac", {{"bb.m4a"}, {"a.mp3"}}, {"a.mp3"}, {"bb.m4a"}, 2},
        {"LetterCase",
         {{"SONG.M4A"}, {"TRACK.MP3"}, {"other.M4a"}, {"Mixed.Mp3"}},
         {"TRACK.MP3", "Mixed.Mp3"},
         {"SONG.M4A", "other.M4a"},
         4},
        {"FolderNamedLikeASong",
         {{"album.m4a", EntryType::Folder}, {"album.mp3", EntryType::Folder}, {"x.mp3"}},
         {"album.mp3", "x.mp3"},
         {"album.m4a"},
         3},
#ifndef _WIN32  // Linux only: links, and our own matching (Windows also matches short names)
        {"DotFilesAndLinks",
         {{".hidden.mp3"}, {".m4a"}, {"link.m4a", EntryType::Link}, {"link.mp3", EntryType::Link}},
         {".hidden.mp3", "link.mp3"},
         {".m4a", "link.m4a"},
         4},
        {"NamesThatDoNotMatch",
         {{"song.mp3x"},
          {"song.mp"},
          {"mp3"},
          {"songmp3"},
          {"song.mp3.txt"},
          {"song.m4a.part"},
          {"song.wav"},
          {"music", EntryType::Folder},
          {"kept.mp3"}},
         {"kept.mp3"},
         {},
         1},
        // Names are the bytes the system gives, UTF-8 or not.
        {"NameBytesUnchanged",
         {{"\xcf\xe5\xf1\xed\xff.mp3"}},  // Windows-1251, not UTF-8
         {"\xcf\xe5\xf1\xed\xff.mp3"},
         {},
         1},
#endif
        // UTF-8 on every system, whatever its code page.
        {"Utf8Names", {{cyrillic}, {cjk}, {guitar}}, {cyrillic, guitar}, {cjk}, 3},
        {"OnlyAac", m4ax3, {}, Names(m4ax3), 3},
        {"ThirtyMpegThreeAac", Interleave(mp3x30, m4ax3), Names(mp3x30), Names(m4ax3), 25},
        {"TwentyMpegTenAac", Interleave(mp3x20, m4ax10), Names(mp3x20), Names(m4ax10), 25},
        {"TwentyFourMpegThreeAac", Join(m4ax3, mp3x24), Names(mp3x24), Names(m4ax3), 25},
    };
}

class Scan : public testing::TestWithParam<ScanCase> {};

TEST_P(Scan, TakesMpegNamesThenAacNamesInDirectoryOrder)
{
    const ScanCase& c = GetParam();
    test::TempFolder temp;
    for (const Entry& entry : c.entries) {
        const fs::path path = temp.path / test::NamePath(entry.name);
        switch (entry.type) {
        case EntryType::File: test::WriteFile(path); break;
        case EntryType::Folder: fs::create_directory(path); break;
        case EntryType::Link: fs::create_symlink("nowhere", path); break;
        }
    }
    std::vector<std::string> expected, leftOut;
    const std::vector<std::string> order = test::DirectoryOrder(temp.path);
    for (const std::set<std::string>* pass : {&c.mpeg, &c.aac}) {
        for (const std::string& name : order) {
            if (pass->count(name) != 0)
                (expected.size() < 25 ? expected : leftOut).push_back(name);
        }
    }
    ASSERT_EQ(static_cast<int>(expected.size()), c.count) << "the case itself is wrong";

    test::CurrentFolder inside(temp.path);
    const int descriptors = test::OpenDescriptorCount();
    NameTable table;
    for (std::string& slot : table.slots)
        slot = "left over.mp3";  // a table that was used before
    table.count = 25;

    const test::SearchFaultGuard search;  // counts the searches, fails none
    const int count = ScanMusicFiles(table);

    EXPECT_EQ(count, c.count);
    EXPECT_EQ(table.count, c.count);
    std::vector<std::string> taken(table.slots.begin(), table.slots.begin() + c.count);
    EXPECT_EQ(taken, expected);
    for (int k = c.count + 1; k <= MaxMusicFiles; ++k)
        EXPECT_EQ(FileName(table, k), "") << "slot " << k;
    for (int k = 1; k <= c.count; ++k) {
        const bool mpeg = c.mpeg.count(FileName(table, k)) != 0;
        EXPECT_EQ(FileKind(table, k), mpeg ? TFileKind::MPEG : TFileKind::AAC)
            << "slot " << k << ": " << FileName(table, k);
    }
    EXPECT_EQ(fs::current_path(), temp.path) << "the scan changed the current folder";
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a search was left open";
    // A table filled by MPEG names starts no AAC search: the folder is read once.
    const bool fullOfMpeg =
        c.count == MaxMusicFiles && c.mpeg.count(FileName(table, MaxMusicFiles)) != 0;
    EXPECT_EQ(test::SearchCallsMade().starts, fullOfMpeg ? 1 : 2);
    EXPECT_EQ(test::SearchCallsMade().closes, test::SearchCallsMade().opened);

    // Beyond the table: the rest of both passes in search order. Only a full
    // table can have left names out; any other is not searched again.
    const test::SearchFaultGuard listing;
    EXPECT_EQ(NamesLeftOut(table), leftOut);
    EXPECT_EQ(test::SearchCallsMade().starts, c.count == MaxMusicFiles ? 2 : 0);
    EXPECT_EQ(test::SearchCallsMade().closes, test::SearchCallsMade().opened);
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a search was left open";
}

INSTANTIATE_TEST_SUITE_P(Folders, Scan, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ScanFolder, SearchesTheCurrentFolderOnly)
{
    test::TempFolder temp;
    fs::create_directory(temp.path / "card");
    fs::create_directory(temp.path / "card" / "sub");
    test::WriteFile(temp.path / "outside.mp3");
    test::WriteFile(temp.path / "card" / "sub" / "nested.mp3");
    test::WriteFile(temp.path / "card" / "inside.m4a");
    test::CurrentFolder inside(temp.path / "card");

    NameTable table;
    ASSERT_EQ(ScanMusicFiles(table), 1);
    EXPECT_EQ(FileName(table, 1), "inside.m4a");
}

}  // namespace
}  // namespace drumo
