// The Win32 directory search in real folders: the system matches the
// pattern (letter case ignored, short 8.3 names included), the attributes
// are the system's, and the mask filters hidden and system files and folders.
#include "platform/errors.h"
#include "platform/find.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Name and Attr of each entry found, sorted; the archive bit, which file
// systems set as they please, left out.
using Found = std::vector<std::pair<std::string, int>>;

Found Search(const char* pattern, int mask)
{
    Found found;
    TSearchRec rec;
    int status = FindFirst(pattern, mask, rec);
    for (; status == 0; status = FindNext(rec))
        found.emplace_back(rec.Name, rec.Attr & ~faArchive);
    FindClose(rec);
    EXPECT_EQ(status, ioNoMoreFiles);
    std::sort(found.begin(), found.end());
    return found;
}

// A folder of entries with one attribute each, all matching "*.mp3".
class Attributes : public testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, attributes] : kEntries) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                ASSERT_TRUE(CreateDirectoryA(name, nullptr));
            } else {
                test::WriteFile(temp_.path / name);
                ASSERT_TRUE(SetFileAttributesA(name, attributes));
            }
        }
    }

    void TearDown() override
    {
        for (const auto& [name, attributes] : kEntries) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                SetFileAttributesA(name, FILE_ATTRIBUTE_NORMAL);
        }
    }

    static constexpr std::pair<const char*, DWORD> kEntries[] = {
        {"plain.mp3", FILE_ATTRIBUTE_ARCHIVE},
        {"readonly.mp3", FILE_ATTRIBUTE_READONLY},
        {"hidden.mp3", FILE_ATTRIBUTE_HIDDEN},
        {"system.mp3", FILE_ATTRIBUTE_SYSTEM},
        {"folder.mp3", FILE_ATTRIBUTE_DIRECTORY},
    };

    test::TempFolder temp_;
    test::CurrentFolder inside_{temp_.path};
};

TEST_F(Attributes, MaskOfEveryAttributeFiltersNothing)
{
    EXPECT_EQ(Search("*.mp3", faAnyFile), (Found{{"folder.mp3", faDirectory},
                                                 {"hidden.mp3", faHidden},
                                                 {"plain.mp3", 0},
                                                 {"readonly.mp3", faReadOnly},
                                                 {"system.mp3", faSysFile}}));
}

TEST_F(Attributes, AnAttributeMissingFromTheMaskKeepsItsEntriesOut)
{
    const auto names = [](const Found& found) {
        std::vector<std::string> names;
        for (const auto& entry : found)
            names.push_back(entry.first);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Search("*.mp3", faAnyFile & ~faHidden)),
              (Names{"folder.mp3", "plain.mp3", "readonly.mp3", "system.mp3"}));
    EXPECT_EQ(names(Search("*.mp3", faAnyFile & ~faSysFile)),
              (Names{"folder.mp3", "hidden.mp3", "plain.mp3", "readonly.mp3"}));
    EXPECT_EQ(names(Search("*.mp3", faAnyFile & ~faDirectory)),
              (Names{"hidden.mp3", "plain.mp3", "readonly.mp3", "system.mp3"}));
    // Read-only and archive entries are never kept out.
    EXPECT_EQ(names(Search("*.mp3", 0)), (Names{"plain.mp3", "readonly.mp3"}));
}

TEST(SystemMatching, IgnoresLetterCase)
{
    test::TempFolder temp;
    for (const char* name : {"TRACK.MP3", "Mixed.Mp3", "low.mp3", "other.m4a"})
        test::WriteFile(temp.path / name);
    test::CurrentFolder inside(temp.path);

    EXPECT_EQ(Search("*.mp3", faAnyFile),
              (Found{{"Mixed.Mp3", 0}, {"TRACK.MP3", 0}, {"low.mp3", 0}}));
}

// A long name whose short 8.3 name matches is delivered, with its long name.
TEST(SystemMatching, ShortNamesMatchAndTheLongNameIsDelivered)
{
    test::TempFolder temp;
    test::WriteFile(temp.path / "x.mp3x");
    test::CurrentFolder inside(temp.path);
    char shortName[MAX_PATH];
    const DWORD length = GetShortPathNameA("x.mp3x", shortName, sizeof shortName);
    const std::string shortened(shortName, length);
    if (length == 0 || shortened.size() < 4 ||
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, shortened.c_str() + shortened.size() - 4,
                       4, ".mp3", 4) != CSTR_EQUAL)
        GTEST_SKIP() << "the file system gave x.mp3x no short name ending in .MP3";

    EXPECT_EQ(Search("*.mp3", faAnyFile), (Found{{"x.mp3x", 0}}));
}

}  // namespace
}  // namespace drumo
