// The scan with subfolders on every system, in real folders: each name its
// path below the current folder, a folder's files before its subfolders,
// the database's own folder never searched.
#include "scan/scan.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

struct SubfolderCase {
    const char* label;
    std::vector<const char*> files;  // created with their folders
    ScanOrder order;
    std::vector<std::string> taken;
};

void PrintTo(const SubfolderCase& c, std::ostream* out)
{
    *out << c.label;
}

class ScanWithSubfolders : public testing::TestWithParam<SubfolderCase> {};

TEST_P(ScanWithSubfolders, TakesThePathsBelowTheRoot)
{
    const SubfolderCase& c = GetParam();
    test::CardFolder card;
    for (const char* file : c.files) {
        const fs::path path = card.Root() / test::NamePath(file);
        fs::create_directories(path.parent_path());
        test::WriteFile(path);
    }
    NameTable table;
    ScanMusicFiles(table, MaxMusicFiles, c.order, true);
    std::vector<std::string> taken;
    for (int k = 1; k <= table.count; ++k)
        taken.push_back(FileName(table, k));
    EXPECT_EQ(taken, c.taken);
    EXPECT_TRUE(table.passedOver.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Trees, ScanWithSubfolders,
    testing::Values(
        SubfolderCase{"NameOrder",
                      {"Кино/Live/Кукушка.mp3", "b.mp3", "Кино/Звезда.m4a", "ДДТ/Осень.mp3",
                       "a.m4a", "Кино/Группа крови.mp3", "ДДТ/notes.txt"},
                      ScanOrder::Name,
                      {"a.m4a", "b.mp3", "ДДТ/Осень.mp3", "Кино/Группа крови.mp3",
                       "Кино/Звезда.m4a", "Кино/Live/Кукушка.mp3"}},
        SubfolderCase{"FolderOrderMpegFirst",
                      {"A/b.m4a", "A/a.mp3", "y.m4a", "z.mp3"},
                      ScanOrder::Folder,
                      {"z.mp3", "y.m4a", "A/a.mp3", "A/b.m4a"}},
        // FAT and NTFS take the name in any case; below the root it is
        // any folder.
        SubfolderCase{"DatabaseFolderNeverSearched",
                      {"iTunes/iTunes_Control/Music/F00/x.mp3", "Sub/ITUNES/z.mp3"},
                      ScanOrder::Name,
                      {"Sub/ITUNES/z.mp3"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace drumo
