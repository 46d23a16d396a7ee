// The scan's failures: a card folder the scan cannot read is never taken
// for one without music, through the directory-search calls and with a real
// folder, and the database is never touched.
#include "output/press.h"
#include "platform/errors.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "tests/support/posix/as_user.h"

#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drumo {
namespace {

// An older database that a failed scan leaves as it is.
const std::string kOldDatabase(5000, 'o');

// The database of a card holding only song.mp3: 3862 bytes, opening with
// the header's first 33 bytes below.
constexpr std::size_t kSongImageLength = 3862;
const std::vector<std::uint8_t> kSongHeaderStart = {
    0x64, 0x62, 0x68, 0x6d, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x0f,
    0x16, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00,
    0x00, 0x03, 'D',  'r',  'u',  'm',  'o',  ' ',  ':',  ')',  0x02,
};

void ExpectSongDatabase(const std::vector<std::uint8_t>& file)
{
    ASSERT_EQ(file.size(), kSongImageLength);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 33), kSongHeaderStart);
}

// A card folder the scan cannot read is never taken for one without music:
// the press fails before the database file is touched.
struct SearchFaultCase {
    const char* name;
    test::SearchFaultPlan plan;
    int code;
    const char* shown;
};

void PrintTo(const SearchFaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// clang-format off
const SearchFaultCase kSearchFaultCases[] = {
    {"FolderUnreadable", {.startError = test::SystemCode(EACCES, 5)}, 5, "File access denied."},
    {"NoHandleForTheFolder", {.startError = test::SystemCode(EMFILE, 4)}, 4,
     "Too many open files."},
    {"FolderGone", {.startError = test::SystemCode(ENOENT, 3)}, 3, "Invalid filename."},
    // The first request delivers song.mp3 or another entry; a later one fails.
    {"ReadFailsPartWay", {.failingRead = 2, .readError = test::SystemCode(EIO, 1117)}, 1117,
     "I/O error 1117."},
    {"ReadFailsAtOnce", {.failingRead = 1, .readError = test::SystemCode(EIO, 1117)}, 1117,
     "I/O error 1117."},
};
// clang-format on

class SearchFault : public ::testing::TestWithParam<SearchFaultCase> {};

TEST_P(SearchFault, LeavesTheOldDatabaseAndTheNextPressWorks)
{
    const SearchFaultCase& c = GetParam();
    test::CardFolder card({"song.mp3", "other.txt", "more.txt"});
    test::WriteFile(card.Database(), kOldDatabase);
    const int descriptorsBefore = test::OpenDescriptorCount();

    {
        test::SearchFaultGuard search(c.plan);
        test::FaultGuard files;
        try {
            CreateDatabase();
            ADD_FAILURE() << "the press succeeded";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
            EXPECT_EQ(MessageForDisplay(error.Message()), c.shown);
        }
        EXPECT_EQ(test::Calls().opens, 0) << "the database file was touched";
        EXPECT_EQ(test::Calls().creates, 0);
        EXPECT_EQ(test::SearchCallsMade().closes, test::SearchCallsMade().opened)
            << "a search was left open";
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    const std::vector<std::uint8_t> left = test::ReadFile(card.Database());
    EXPECT_EQ(std::string(left.begin(), left.end()), kOldDatabase);

    ASSERT_NO_THROW(CreateDatabase());
    ExpectSongDatabase(test::ReadFile(card.Database()));
}

INSTANTIATE_TEST_SUITE_P(EveryFailedSearch, SearchFault, ::testing::ValuesIn(kSearchFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32  // Linux only: file permissions and users

// The same without the seam: a folder whose read permission is withdrawn,
// searched by a process without the privilege to read it anyway (as root the
// check drops to an unprivileged user in a child).
TEST(SearchFaultReal, FolderWithoutReadPermission)
{
    test::TempFolder temp;
    const std::filesystem::path card = temp.path / "card";
    std::filesystem::create_directory(card);
    test::MakeDatabaseFolders(card);
    test::WriteFile(card / "song.mp3");
    const std::filesystem::path database = test::DatabaseFileIn(card);
    test::WriteFile(database, kOldDatabase);
    // Everything but the card folder's listing is open to the searching user,
    // so that only the scan can be what stops the press.
    namespace fs = std::filesystem;
    fs::permissions(temp.path, fs::perms::all);
    fs::permissions(card / "iTunes", fs::perms::all);
    fs::permissions(card / "iTunes/iTunes_Control", fs::perms::all);
    fs::permissions(card / "iTunes/iTunes_Control/iTunes", fs::perms::all);
    fs::permissions(database, fs::perms::all);
    fs::permissions(card, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                              fs::perms::others_exec);

    const int status = test::ExitStatusAsUser([&] {
        if (chdir(card.c_str()) != 0)
            return 101;
        try {
            CreateDatabase();
        } catch (const EInOutError& error) {
            return error.ErrorCode() == 5 &&
                           MessageForDisplay(error.Message()) == "File access denied."
                       ? 0
                       : 102;
        }
        return 103;
    });
    fs::permissions(card, fs::perms::owner_all);
    EXPECT_EQ(status, 0)
        << "100/101: could not become the user; 102: wrong error; 103: the press succeeded";
    const std::vector<std::uint8_t> left = test::ReadFile(database);
    EXPECT_EQ(std::string(left.begin(), left.end()), kOldDatabase);
}

#endif

}  // namespace
}  // namespace drumo
