// The database is replaced, never written in place: what is at its name
// before a press (a link, a hard link, a read-only or hidden file), what a
// killed press left beside it, and a second press still at work.
#include "output/press.h"
#include "platform/errors.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include "tests/support/posix/as_user.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The database of song.mp3 alone is 3862 bytes long (BE32 0x0F16 at offset
// 8, the header's total length).
constexpr std::size_t kSongLength = 3862;
const std::string kOld = "the old database";

std::vector<std::string> InFolder(const fs::path& folder)
{
    std::vector<std::string> names = test::DirectoryOrder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// A new file that a killed press left, under the name a press gives it.
const char kLeftByAnEarlierPress[] = "iTunesdb.new-4242-1";

TEST(LeftBeside, AnEarlierPressesNewFilesAreRemoved)
{
    test::CardFolder card({"song.mp3"});
    const fs::path folder = card.Database().parent_path();
    test::WriteFile(card.Database(), kOld);
    test::WriteFile(folder / kLeftByAnEarlierPress, std::string(2000, 'x'));
    test::WriteFile(folder / "iTunesdb.new-7-12", "");
    // Names a press never gives are none of its business.
    for (const char* other : {"iTunesdb.new-", "iTunesdb.new-x-1", "iTunesdb.new-1-",
                              "iTunesdb.bak", "iTunesDB.new-1-1", "notes.txt"})
        test::WriteFile(folder / other, other);

    CreateDatabase();

    EXPECT_EQ(fs::file_size(card.Database()), kSongLength);
    EXPECT_EQ(InFolder(folder),
              std::vector<std::string>({"iTunesDB.new-1-1", "iTunesdb", "iTunesdb.bak",
                                        "iTunesdb.new-", "iTunesdb.new-1-", "iTunesdb.new-x-1",
                                        "notes.txt"}));
}

// Another press's new file is held (a lock on POSIX, a handle without
// FILE_SHARE_DELETE on Windows): it stays, and goes once it is let go.
TEST(LeftBeside, ANewFileStillHeldIsLeftAlone)
{
    test::CardFolder card({"song.mp3"});
    const fs::path held = card.Database().parent_path() / kLeftByAnEarlierPress;
    test::WriteFile(held, "another press at work");
#ifdef _WIN32
    const HANDLE handle = CreateFileW(held.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const std::function<void()> letGo = [handle] { CloseHandle(handle); };
#else
    const int fd = open(held.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
    const std::function<void()> letGo = [fd] { close(fd); };
#endif

    CreateDatabase();
    EXPECT_EQ(fs::file_size(card.Database()), kSongLength);
    EXPECT_TRUE(fs::exists(held)) << "another press's file was taken away";
    letGo();

    CreateDatabase();
    EXPECT_FALSE(fs::exists(held));
}

#ifdef _WIN32

// A move refused for a moment (a reader, a virus scanner holding the old
// file) is tried again; the old database is replaced all the same.
TEST(Replacement, MoveRefusedForAMomentIsTriedAgain)
{
    for (const int code : {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}) {
        test::CardFolder card({"song.mp3"});
        test::WriteFile(card.Database(), kOld);
        test::FaultGuard busy({.moveError = code, .moveFailures = 3});
        ASSERT_NO_THROW(CreateDatabase()) << code;
        EXPECT_EQ(test::Calls().moves, 4);
        EXPECT_EQ(fs::file_size(card.Database()), kSongLength);
        EXPECT_EQ(InFolder(card.Database().parent_path()), std::vector<std::string>{"iTunesdb"});
    }
}

// What CREATE_ALWAYS with normal attributes refuses is refused as before,
// from the old file's attributes: read-only, hidden and system files.
TEST(Replacement, ReadOnlyHiddenOrSystemDatabaseIsRefusedAndKept)
{
    for (const DWORD attribute : {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_HIDDEN},
                                  DWORD{FILE_ATTRIBUTE_SYSTEM}}) {
        test::CardFolder card({"song.mp3"});
        test::WriteFile(card.Database(), kOld);
        ASSERT_TRUE(SetFileAttributesW(card.Database().wstring().c_str(), attribute));
        try {
            CreateDatabase();
            ADD_FAILURE() << "the press succeeded over attribute " << attribute;
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), 5);
            EXPECT_EQ(MessageForDisplay(error.Message()), "File access denied.");
        }
        SetFileAttributesW(card.Database().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        const Bytes left = test::ReadFile(card.Database());
        EXPECT_EQ(std::string(left.begin(), left.end()), kOld);
        EXPECT_EQ(InFolder(card.Database().parent_path()), std::vector<std::string>{"iTunesdb"});
    }
}

// Held open by another program without sharing: 32, as the create gave.
TEST(Replacement, DatabaseHeldWithoutSharingIsRefusedAndKept)
{
    test::CardFolder card({"song.mp3"});
    test::WriteFile(card.Database(), kOld);
    const HANDLE holder = CreateFileW(card.Database().wstring().c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    int code = 0;
    try {
        CreateDatabase();
    } catch (const EInOutError& error) {
        code = error.ErrorCode();
    }
    CloseHandle(holder);
    EXPECT_EQ(code, 32);
    const Bytes left = test::ReadFile(card.Database());
    EXPECT_EQ(std::string(left.begin(), left.end()), kOld);
    EXPECT_EQ(InFolder(card.Database().parent_path()), std::vector<std::string>{"iTunesdb"});
}

#else  // Linux: links, permissions

// Only regular files are taken for new files left beside the database: a
// link or a pipe under such a name is left alone, and so is what it names.
TEST(LeftBeside, WhatIsNoRegularFileIsLeftAlone)
{
    test::CardFolder card({"song.mp3"});
    test::TempFolder outside;
    const fs::path folder = card.Database().parent_path();
    test::WriteFile(outside.path / "target", "not ours");
    fs::create_symlink(outside.path / "target", folder / "iTunesdb.new-1-1");
    ASSERT_EQ(mkfifo((folder / "iTunesdb.new-1-2").c_str(), 0600), 0);

    CreateDatabase();

    EXPECT_TRUE(fs::is_symlink(folder / "iTunesdb.new-1-1"));
    EXPECT_TRUE(fs::is_fifo(folder / "iTunesdb.new-1-2"));
    EXPECT_EQ(test::ReadFile(outside.path / "target").size(), 8u);
    EXPECT_EQ(fs::file_size(card.Database()), kSongLength);
}

// What is at the database's name is replaced, never written through.
struct LinkCase {
    const char* label;
    std::function<void(const fs::path& database, const fs::path& outside)> prepare;
    std::function<void(const fs::path& outside)> checkOutside;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.label;
}

class AtTheName : public testing::TestWithParam<LinkCase> {};

TEST_P(AtTheName, IsReplacedByTheDatabase)
{
    test::CardFolder card({"song.mp3"});
    test::TempFolder outside;
    GetParam().prepare(card.Database(), outside.path);

    CreateDatabase();

    ASSERT_FALSE(fs::is_symlink(card.Database()));
    ASSERT_TRUE(fs::is_regular_file(card.Database()));
    EXPECT_EQ(fs::hard_link_count(card.Database()), 1u);
    EXPECT_EQ(fs::file_size(card.Database()), kSongLength);
    GetParam().checkOutside(outside.path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Links, AtTheName,
    testing::Values(
        LinkCase{"LinkToAFile",
                 [](const fs::path& database, const fs::path& outside) {
                     test::WriteFile(outside / "target", "not a database");
                     fs::create_symlink(outside / "target", database);
                 },
                 [](const fs::path& outside) {
                     EXPECT_EQ(test::ReadFile(outside / "target").size(), 14u);
                 }},
        LinkCase{"DanglingLink",
                 [](const fs::path& database, const fs::path& outside) {
                     fs::create_symlink(outside / "nothing", database);
                 },
                 [](const fs::path& outside) { EXPECT_FALSE(fs::exists(outside / "nothing")); }},
        LinkCase{"LinkToAFullDevice",
                 [](const fs::path& database, const fs::path&) {
                     fs::create_symlink("/dev/full", database);
                 },
                 [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
        LinkCase{"LinkToAFolder",
                 [](const fs::path& database, const fs::path& outside) {
                     fs::create_directory(outside / "folder");
                     fs::create_symlink(outside / "folder", database);
                 },
                 [](const fs::path& outside) {
                     EXPECT_TRUE(fs::is_empty(outside / "folder"));
                 }},
        LinkCase{"HardLinkToASong",
                 [](const fs::path& database, const fs::path& outside) {
                     test::WriteFile(outside / "song.mp3", "ID3 and music");
                     fs::create_hard_link(outside / "song.mp3", database);
                 },
                 [](const fs::path& outside) {
                     EXPECT_EQ(test::ReadFile(outside / "song.mp3").size(), 13u);
                     EXPECT_EQ(fs::hard_link_count(outside / "song.mp3"), 1u);
                 }}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// The rows of the failure table that permissions give, with real files,
// pressed by a process that permissions bind (as root: a child that drops
// to an unprivileged user).
struct PermissionCase {
    const char* label;
    fs::perms database;  // of the old database
    fs::perms folder;    // of its folder
    int code;
};

void PrintTo(const PermissionCase& c, std::ostream* out)
{
    *out << c.label;
}

class Permissions : public testing::TestWithParam<PermissionCase> {};

TEST_P(Permissions, RefusedWithTheCodeAndTheOldDatabaseKept)
{
    const PermissionCase& c = GetParam();
    test::CardFolder card({"song.mp3"});
    const fs::path folder = card.Database().parent_path();
    test::WriteFile(card.Database(), kOld);
    for (fs::path part = folder; part != card.Root().parent_path(); part = part.parent_path())
        fs::permissions(part, fs::perms::all);
    fs::permissions(card.Root() / "song.mp3", fs::perms::all);
    fs::permissions(card.Database(), c.database);
    fs::permissions(folder, c.folder);

    const int status = test::ExitStatusAsUser([&] {
        try {
            CreateDatabase();
        } catch (const EInOutError& error) {
            return error.ErrorCode() == c.code ? 0 : 102;
        }
        return 103;
    });
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(status, 0)
        << "100: could not become the user; 102: another code; 103: the press succeeded";
    const Bytes left = test::ReadFile(card.Database());
    EXPECT_EQ(std::string(left.begin(), left.end()), kOld);
    EXPECT_EQ(InFolder(folder), std::vector<std::string>{"iTunesdb"});
}

constexpr auto kReadWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write;
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kFolderOpen = fs::perms::all;
constexpr auto kFolderReadOnly = fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;

INSTANTIATE_TEST_SUITE_P(
    Rows, Permissions,
    testing::Values(PermissionCase{"ReadOnlyDatabase", kReadOnly, kFolderOpen, 5},
                    // The new file needs a place in the folder, which the
                    // truncating create did not.
                    PermissionCase{"ReadOnlyFolder", kReadWrite, kFolderReadOnly, 5},
                    PermissionCase{"BothReadOnly", kReadOnly, kFolderReadOnly, 5}),
    [](const auto& info) { return std::string(info.param.label); });

#endif

}  // namespace
}  // namespace drumo
