// The press and the database file writer with real files in temporary card
// folders: what the file holds afterwards, and the error each failure
// raises.
#include "output/press.h"
#include "output/press_report.h"
#include "platform/errors.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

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

// The first 33 bytes of the database for a single song.mp3: the header up
// to its mark and the byte after it.
const Bytes kSingleSongStart = {
    0x64, 0x62, 0x68, 0x6d, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x0f,
    0x16, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00,
    0x00, 0x03, 'D',  'r',  'u',  'm',  'o',  ' ',  ':',  ')',  0x02,
};

// A range past the end gives an empty result, so a file that is too short fails the comparison
// instead of being read out of bounds.
Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count)
{
    if (offset + count > bytes.size())
        return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// The database for song.mp3 alone, checked at its length, the header and
// the tags of its three datasets.
void ExpectSingleSongDatabase(const Bytes& file)
{
    // A wrong size ends this function but not the test that called it. 3862 is 0x0F16, the same
    // number that kSingleSongStart holds in its bytes 8 to 11.
    ASSERT_EQ(file.size(), 3862u);
    EXPECT_EQ(Slice(file, 0, 33), kSingleSongStart);
    // Bytes 4 to 7 of the start hold 0x68, which is 104: the first dataset follows the header
    // there.
    EXPECT_EQ(Slice(file, 104, 4), Bytes({'d', 's', 'h', 'm'}));
    EXPECT_EQ(Slice(file, 832, 4), Bytes({'d', 's', 'h', 'm'}));
    EXPECT_EQ(Slice(file, 2347, 4), Bytes({'d', 's', 'h', 'm'}));
}

// ---------------------------------------------------------------------------
// Successful presses.

TEST(WriteDatabaseFile, ReplacesALongerFileExactly)
{
    test::CardFolder card;
    // Twice as long as the new image, so a press that only wrote over the front would leave 5000
    // X's at the end.
    test::WriteFile(card.Database(), std::string(10000, 'X'));
    Bytes image(5000);
    // The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1792 + 1, cut to 1. A block that is repeated or out of place therefore shows.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);

    WriteDatabaseFile(image.data(), image.size());

    EXPECT_EQ(test::ReadFile(card.Database()), image);
}

// Every byte value reaches the file as it is: no line-end translation (a
// 0A becoming 0D 0A), no end-of-file mark (1A), nothing dropped (00, 0D).
TEST(WriteDatabaseFile, EveryByteValueReachesTheFileUnchanged)
{
    test::CardFolder card;
    Bytes image;
    // Up and then down again, so the values are met next to different neighbours; the runs after
    // them add the line-end and end-of-file pairs that a text mode would change.
    for (int value = 0; value < 256; ++value)
        image.push_back(static_cast<std::uint8_t>(value));
    for (int value = 255; value >= 0; --value)
        image.push_back(static_cast<std::uint8_t>(value));
    for (const Bytes& run : {Bytes{0x0A}, Bytes{0x0D, 0x0A}, Bytes{0x0A, 0x0D}, Bytes{0x1A, 0x0A},
                             Bytes{0x0D}, Bytes{0x1A}, Bytes{0x00}})
        image.insert(image.end(), run.begin(), run.end());

    // A guard without a plan makes nothing fail and only counts. The image has 256 + 256 + 10
    // bytes, so 522 writes are expected, one for each byte.
    test::FaultGuard recording;
    WriteDatabaseFile(image.data(), image.size());

    EXPECT_EQ(test::Calls().writes, static_cast<long>(image.size()));
    EXPECT_EQ(test::ReadFile(card.Database()), image);
}

TEST(CreateDatabase, ReplacesALongerDatabase)
{
    test::CardFolder card({"song.mp3"});
    test::WriteFile(card.Database(), std::string(100000, '\xAA'));

    CreateDatabase();

    ExpectSingleSongDatabase(test::ReadFile(card.Database()));
}

// A card without music, with or without an old database: in each case the press must succeed and
// leave a file of no bytes.
struct EmptyCase {
    const char* label;
    std::size_t oldLength;  // 0: no old file
};

void PrintTo(const EmptyCase& c, std::ostream* out)
{
    *out << c.label;
}

class NoMusic : public testing::TestWithParam<EmptyCase> {};

TEST_P(NoMusic, LeavesAnEmptyDatabase)
{
    test::CardFolder card;
    // A file that is not music must not count as a song; otherwise the database would not come out
    // empty.
    test::WriteFile(card.Root() / "notes.txt", "not music");
    if (GetParam().oldLength != 0)
        test::WriteFile(card.Database(), std::string(GetParam().oldLength, 'o'));

    CreateDatabase();

    // Checked first and fatally, because file_size throws when the file does not exist.
    ASSERT_TRUE(fs::is_regular_file(card.Database()));
    EXPECT_EQ(fs::file_size(card.Database()), 0u);
}

// 4631 bytes is the size of the database for the card with a.mp3 and bb.m4a used in the tests
// below.
INSTANTIATE_TEST_SUITE_P(OldFiles, NoMusic,
                         testing::Values(EmptyCase{"NoOldFile", 0}, EmptyCase{"OneByte", 1},
                                         EmptyCase{"OldDatabase", 4631}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CreateDatabase, TwoPressesGiveIdenticalFiles)
{
    test::CardFolder card({"bb.m4a", "a.mp3"});

    CreateDatabase();
    const Bytes first = test::ReadFile(card.Database());
    CreateDatabase();
    const Bytes second = test::ReadFile(card.Database());

    // The size is pinned first, so that two empty or two cut-off files cannot pass as identical.
    ASSERT_EQ(first.size(), 4631u);
    EXPECT_EQ(first, second);
}

// The report names the file the press writes: the folders and the file of
// "iTunes\iTunes_Control\iTunes\iTunesdb" below the current folder, in
// this system's spelling.
TEST(PressReport, SpellsTheDatabasePathBelowTheCurrentFolder)
{
    test::CardFolder card;
    const fs::path expected =
        fs::current_path() / "iTunes" / "iTunes_Control" / "iTunes" / "iTunesdb";
    EXPECT_EQ(DatabaseFilePath(), expected.string());
    // Working out the path must neither create the file nor need it to be there.
    EXPECT_FALSE(fs::exists(card.Database())) << "naming the file touched it";
}

// Presses on two cards in one process: the current folder at the time of the press decides which
// card is read and written. The cards hold different music, so their databases differ in size
// (3862 and 4631 bytes) and a mix-up shows.
TEST(CreateDatabase, WritesBelowTheCurrentFolder)
{
    test::TempFolder one;
    test::TempFolder other;
    for (const fs::path& card : {one.path, other.path})
        test::MakeDatabaseFolders(card);
    test::WriteFile(one.path / "song.mp3");
    test::WriteFile(other.path / "a.mp3");
    test::WriteFile(other.path / "bb.m4a");

    {
        test::CurrentFolder inside(other.path);
        CreateDatabase();
        // The press itself must not move the program to another folder.
        EXPECT_EQ(fs::current_path(), other.path);
    }
    EXPECT_FALSE(fs::exists(test::DatabaseFileIn(one.path)));
    EXPECT_EQ(fs::file_size(test::DatabaseFileIn(other.path)), 4631u);

    {
        test::CurrentFolder inside(one.path);
        CreateDatabase();
    }
    ExpectSingleSongDatabase(test::ReadFile(test::DatabaseFileIn(one.path)));
    // The press on the first card left the other card's database as it was.
    EXPECT_EQ(fs::file_size(test::DatabaseFileIn(other.path)), 4631u);
}

// ---------------------------------------------------------------------------
// Failures with real files.

struct FailureCase {
    const char* label;
    // Runs before the press on a card that holds song.mp3 but no database folders, and builds
    // whatever the case needs.
    std::function<void(const fs::path& card)> prepare;
    int code;
    const char* message;
    // Runs after the failed press, to show that it created nothing and changed nothing there.
    std::function<void(const fs::path& card)> checkAfter;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.label;
}

class PressFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(PressFailure, RaisesTheCodeAndItsMessage)
{
    const FailureCase& c = GetParam();
    // Starting without the folders lets a case stop at any depth of the path.
    test::CardFolder card({"song.mp3"}, test::DatabaseFolders::Missing);
    c.prepare(card.Root());
    // Counted after the preparation, so that only the press can account for a difference.
    const int descriptors = test::OpenDescriptorCount();

    try {
        CreateDatabase();
        // Does not end the test, so the descriptor count and checkAfter still run when the press
        // wrongly succeeds. An exception of another type leaves the test body and fails the test.
        ADD_FAILURE() << "the press did not fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_EQ(error.Message(), c.message);
    }

    EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a descriptor was left open";
    c.checkAfter(card.Root());
}

std::vector<FailureCase> FailureCases()
{
    // An iterator over an empty folder equals the end iterator from the start. The cases capture
    // this lambda by copy, because they are called long after this function has returned.
    const auto noEntries = [](const fs::path& folder) {
        return fs::directory_iterator(folder) == fs::directory_iterator();
    };
    // clang-format off
    return {
        {"NoDatabaseFolders", [](const fs::path&) {}, 3, "Invalid filename",
         [](const fs::path& card) { EXPECT_FALSE(fs::exists(card / "iTunes")); }},
        {"ITunesControlMissing",
         [](const fs::path& card) { fs::create_directory(card / "iTunes"); }, 3,
         "Invalid filename",
         [noEntries](const fs::path& card) {
             EXPECT_TRUE(noEntries(card / "iTunes")) << "something was created";
         }},
        {"InnerITunesMissing",
         [](const fs::path& card) { fs::create_directories(card / "iTunes" / "iTunes_Control"); },
         3, "Invalid filename",
         [noEntries](const fs::path& card) {
             EXPECT_TRUE(noEntries(card / "iTunes" / "iTunes_Control"))
                 << "something was created";
         }},
        {"AFolderOfThePathIsAFile",
         [](const fs::path& card) {
             // A file where a folder should be is reported with the same code as a missing folder.
             fs::create_directory(card / "iTunes");
             test::WriteFile(card / "iTunes" / "iTunes_Control", "a file");
         },
         3, "Invalid filename",
         [](const fs::path& card) {
             EXPECT_EQ(test::ReadFile(card / "iTunes" / "iTunes_Control"),
                       Bytes({'a', ' ', 'f', 'i', 'l', 'e'}));
         }},
        {"DatabasePathIsAFolder",
         [](const fs::path& card) {
             test::MakeDatabaseFolders(card);
             // The folders are complete here and only the last name is wrong, which gives code 5
             // instead of 3.
             fs::create_directory(test::DatabaseFileIn(card));
         },
         5, "File access denied",
         [](const fs::path& card) { EXPECT_TRUE(fs::is_directory(test::DatabaseFileIn(card))); }},
#ifndef _WIN32  // Linux only: letter case matters
        {"LetterCaseOfTheFoldersDiffers",
         [](const fs::path& card) {
             // The same folders in lower case must not be taken for the real ones, nor the real
             // ones be made beside them.
             fs::create_directories(card / "itunes" / "itunes_control" / "itunes");
         },
         3, "Invalid filename",
         [](const fs::path& card) { EXPECT_FALSE(fs::exists(card / "iTunes")); }},
#endif
    };
    // clang-format on
}

// ValuesIn copies the cases, so the returned vector need not live on. The labels become part of
// the test names and must be unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(RealFiles, PressFailure, testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.label); });

#ifndef _WIN32  // Linux only: Wine run by the superuser does not refuse it either
TEST(FailedPress, ReadOnlyDatabaseIsRefusedAndKept)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    test::CardFolder card({"song.mp3"});
    test::WriteFile(card.Database(), "old");
    // Only the file is read-only; its folder stays writable. A rename asks for rights on the
    // folder alone and would replace the file, so the refusal has to come from the press looking
    // at the old file itself.
    fs::permissions(card.Database(), fs::perms::owner_read | fs::perms::group_read);

    try {
        CreateDatabase();
        ADD_FAILURE() << "the press did not fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), 5);
        EXPECT_EQ(error.Message(), "File access denied");
    }
    EXPECT_EQ(test::ReadFile(card.Database()), Bytes({'o', 'l', 'd'}));
}

#endif

// Both presses run in one process: nothing kept from the failed one may disturb the second once
// the folders exist.
TEST(FailedPress, NextPressStartsAfresh)
{
    test::CardFolder card({"song.mp3"}, test::DatabaseFolders::Missing);
    EXPECT_THROW(CreateDatabase(), EInOutError);

    test::MakeDatabaseFolders(card.Root());
    CreateDatabase();
    ExpectSingleSongDatabase(test::ReadFile(card.Database()));
}

// ---------------------------------------------------------------------------
// The system calls of a press, recorded through the file layer's call table;
// the calls themselves still reach the real file. The failures they can
// provoke are in faults_test.cpp.

class RecordedCalls : public testing::Test {
protected:
    // Puts an old database of 5000 bytes in place, longer than the new one of 3862, before a test
    // starts recording.
    void SetUp() override { test::WriteFile(card_.Database(), std::string(5000, 'o')); }

    test::CardFolder card_{{"song.mp3"}};
};

// The events of a press from the new file's create on.
std::vector<std::string> FromTheCreate(const std::vector<std::string>& events)
{
    // Drops what a press does before it creates the new file, so the order checked does not depend
    // on those steps: "close", "create", "write" becomes "create", "write". Without a "create" the
    // result is empty.
    std::vector<std::string> from;
    bool created = false;
    for (const std::string& event : events) {
        // Once set it stays set, so the events after the create are kept whatever they are.
        created = created || event == "create";
        if (created)
            from.push_back(event);
    }
    return from;
}

// Pins the order that protects the old database: the new file is complete and flushed before the
// move puts it at the database's name. The events list "write" once for the whole run of writes;
// their number is checked separately below.
TEST_F(RecordedCalls, NewFileBesideOneOneByteWritePerByteFlushThenMove)
{
    test::FaultGuard recording;
    CreateDatabase();

    const test::CallLog& calls = test::Calls();
    EXPECT_EQ(calls.creates, 1);
#ifdef _WIN32
    const std::string database = "iTunes\\iTunes_Control\\iTunes\\iTunesdb";
    EXPECT_EQ(calls.openAccess, static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE));
    EXPECT_EQ(calls.openShare, static_cast<DWORD>(FILE_SHARE_READ | FILE_SHARE_WRITE))
        << "held without FILE_SHARE_DELETE";
    // CREATE_NEW fails if the name is taken, so a press cannot open a file that is already there.
    EXPECT_EQ(calls.openDisposition, static_cast<DWORD>(CREATE_NEW));
    EXPECT_EQ(calls.openAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_FALSE(calls.openSecurityOrTemplate);
    EXPECT_EQ(calls.moveFlags & MOVEFILE_REPLACE_EXISTING,
              static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(FromTheCreate(calls.events),
              std::vector<std::string>({"create", "write", "flush", "close", "move"}));
#else
    const std::string database = "iTunes/iTunes_Control/iTunes/iTunesdb";
    // The access mode is a value under a mask and not a single bit, so it is compared after
    // O_ACCMODE.
    EXPECT_EQ(calls.openFlags & O_ACCMODE, O_RDWR);
    // O_TRUNC is in the mask but not in the expected value, which checks that it is absent; O_EXCL
    // makes the create fail on an existing name.
    EXPECT_EQ(calls.openFlags & (O_CREAT | O_EXCL | O_TRUNC), O_CREAT | O_EXCL);
    EXPECT_EQ(calls.openFlags & O_APPEND, 0);
    EXPECT_EQ(calls.openMode, 0666u);
    // The lock is held until the move, so the new file is closed after it.
    EXPECT_EQ(FromTheCreate(calls.events),
              std::vector<std::string>(
                  {"create", "write", "flush", "move", "folder-flush", "close", "close"}));
#endif
    // Beside the database, in its folder, under a name of its own.
    const std::string besidePrefix = database + ".new-";
    // Only the prefix is compared, because what follows ".new-" is not fixed.
    EXPECT_EQ(calls.createPath.substr(0, besidePrefix.size()), besidePrefix);
    // The file moved is the one created, and both names lie in one folder, so the move is a plain
    // rename.
    EXPECT_EQ(calls.moveFrom, calls.createPath);
    EXPECT_EQ(calls.moveTo, database);
    EXPECT_EQ(calls.writes, 3862);
    EXPECT_EQ(calls.writesNotOfOneByte, 0);
    EXPECT_EQ(calls.flushes, 1);
    EXPECT_EQ(calls.moves, 1);
    ExpectSingleSongDatabase(test::ReadFile(card_.Database()));
    // After the move the new file's own name is gone and the database is alone in its folder.
    EXPECT_EQ(test::DirectoryOrder(card_.Database().parent_path()),
              std::vector<std::string>({"iTunesdb"}));
}

TEST_F(RecordedCalls, NoMusicReplacesTheDatabaseWithAnEmptyOne)
{
    // Takes away the only song but leaves the old database of 5000 bytes for the press to replace.
    fs::remove(card_.Root() / "song.mp3");
    test::FaultGuard recording;
    CreateDatabase();

    EXPECT_EQ(test::Calls().creates, 1);
    // No bytes to write, yet the new file is still created, flushed and moved like any other.
    EXPECT_EQ(test::Calls().writes, 0);
    EXPECT_EQ(test::Calls().flushes, 1);
    EXPECT_EQ(test::Calls().moves, 1);
    EXPECT_EQ(fs::file_size(card_.Database()), 0u);
}

#ifndef _WIN32  // Linux only: a signal can interrupt a write
TEST_F(RecordedCalls, InterruptedWriteIsRepeated)
{
    // The tenth write fails once with EINTR, and failOnce lets its repeat through.
    test::FaultGuard interrupted({.failingWrite = 10, .writeError = EINTR, .failOnce = true});
    CreateDatabase();

    // 3862 bytes and one repeated request. The content check then shows that the interrupted byte
    // was neither lost nor written twice.
    EXPECT_EQ(test::Calls().writes, 3863);
    ExpectSingleSongDatabase(test::ReadFile(card_.Database()));
}
#endif

}  // namespace
}  // namespace drumo
