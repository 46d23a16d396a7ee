// The directory search in real folders, on every platform: the end of a
// search, a folder that is not there, and the calls a search is served by.
#include "platform/errors.h"
#include "platform/find.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace drumo {
namespace {

namespace fs = std::filesystem;

TEST(Search, EndsWithANonZeroCodeAndCanBeClosedTwice)
{
    test::TempFolder temp;
    test::WriteFile(temp.path / "only.m4a");
    test::CurrentFolder inside(temp.path);

    TSearchRec rec;
    EXPECT_EQ(FindFirst("*.mp3", faAnyFile, rec), ioNoMoreFiles);
    FindClose(rec);
    FindClose(rec);

    ASSERT_EQ(FindFirst("*.m4a", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, "only.m4a");
    EXPECT_EQ(FindNext(rec), ioNoMoreFiles);
    EXPECT_EQ(FindNext(rec), ioNoMoreFiles);  // stays at the end
    FindClose(rec);
}

TEST(Search, AnEmptyFolderEndsNormally)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    TSearchRec rec;
    EXPECT_EQ(FindFirst("*", faAnyFile & ~faDirectory, rec), ioNoMoreFiles);
    FindClose(rec);
}

// A search is served to its end by the calls it was started with, even when
// other calls are put in place meanwhile.
TEST(Search, KeepsTheCallsItWasStartedWith)
{
    test::TempFolder temp;
    test::WriteFile(temp.path / "a.mp3");
    test::WriteFile(temp.path / "b.mp3");
    test::CurrentFolder inside(temp.path);

    TSearchRec rec;
    {
        const test::SearchFaultGuard recording;
        ASSERT_EQ(FindFirst("*.mp3", faAnyFile, rec), 0);
    }
    const long readsBefore = test::SearchCallsMade().reads;
    EXPECT_EQ(FindNext(rec), 0);
    EXPECT_EQ(FindNext(rec), ioNoMoreFiles);
    FindClose(rec);

    EXPECT_GT(test::SearchCallsMade().reads, readsBefore);
    EXPECT_EQ(test::SearchCallsMade().starts, 1);
    EXPECT_EQ(test::SearchCallsMade().closes, 1);
}

TEST(Search, MissingFolderDeliversNothing)
{
    test::TempFolder temp;
    TSearchRec rec;
    EXPECT_EQ(FindFirst((temp.path / "missing" / "*.mp3").string(), faAnyFile, rec), 3);
    FindClose(rec);
}

}  // namespace
}  // namespace drumo
