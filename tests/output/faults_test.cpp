// Every failure of the database file steps, provoked through the system
// calls of the record-file layer: the error and message the user gets, what
// becomes of the file, that no descriptor stays open, and that the next
// press (with the system's calls) writes the database again.
#include "output/press.h"
#include "platform/errors.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drumo {
namespace {

// The database of a card holding only song.mp3: 3862 bytes, opening with
// the header's first 33 bytes below.
constexpr std::size_t kSongImageLength = 3862;
const std::vector<std::uint8_t> kSongHeaderStart = {
    0x64, 0x62, 0x68, 0x6d, 0x00, 0x00, 0x00, 0x68, 0x00, 0x00, 0x0f,
    0x16, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0d, 0x00, 0x00,
    0x00, 0x03, 'D',  'r',  'u',  'm',  'o',  ' ',  ':',  ')',  0x02,
};

// An older database, longer than the new one, that a press replaces.
const std::string kOldDatabase(5000, 'o');

void ExpectSongDatabase(const std::vector<std::uint8_t>& file)
{
    ASSERT_EQ(file.size(), kSongImageLength);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 33), kSongHeaderStart);
}

// What is left at the database's name after a failed press.
enum class Left { OldFileUntouched, NewDatabase };

// What else is left in the database's folder.
enum class Beside { Nothing, NewFileLeft };

struct FaultCase {
    const char* name;
    test::FaultPlan plan;
    int code;
    const char* message;
    const char* shown;   // as the error box and the command line show it
    int creates;         // of a new file: 0 when the check refused
    long writeRequests;  // made before the press gave up
    Left left;
    Beside beside = Beside::Nothing;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// A refused close comes after every byte was written and flushed: on POSIX
// the file is closed after the move (the lock holds until the move), on
// Windows before it (the move needs it closed).
#ifdef _WIN32
constexpr Left kAfterRefusedClose = Left::OldFileUntouched;
#else
constexpr Left kAfterRefusedClose = Left::NewDatabase;
#endif

// The codes are the system's own (SystemCode: errno on Linux, GetLastError's
// on Windows) and the error is the one the user sees on either. Every
// failure before the move leaves the old database as it was.
// clang-format off
const FaultCase kFaultCases[] = {
    // The check of the old file refuses what its create would have refused.
    {"HeldWithoutSharing", {.checkError = test::SystemCode(EBUSY, 32)}, 32, "I/O error 32",
     "I/O error 32.", 0, 0, Left::OldFileUntouched},
    {"ReadOnlyDatabase", {.checkError = test::SystemCode(EACCES, 5)}, 5, "File access denied",
     "File access denied.", 0, 0, Left::OldFileUntouched},
    {"ReadOnlyMediumAtTheCheck", {.checkError = test::SystemCode(EROFS, 19)}, 19, "I/O error 19",
     "I/O error 19.", 0, 0, Left::OldFileUntouched},
    // A refused create of the new file.
    {"FolderMissing", {.openError = test::SystemCode(ENOENT, 3)}, 3, "Invalid filename",
     "Invalid filename.", 1, 0, Left::OldFileUntouched},
    {"ReadOnlyMedium", {.openError = test::SystemCode(EROFS, 19)}, 19, "I/O error 19",
     "I/O error 19.", 1, 0, Left::OldFileUntouched},
    {"FolderHeldWithoutSharing", {.openError = test::SystemCode(EBUSY, 32)}, 32, "I/O error 32",
     "I/O error 32.", 1, 0, Left::OldFileUntouched},
    {"AccessDenied", {.openError = test::SystemCode(EACCES, 5)}, 5, "File access denied",
     "File access denied.", 1, 0, Left::OldFileUntouched},
    {"TooManyOpenFiles", {.openError = test::SystemCode(EMFILE, 4)}, 4, "Too many open files",
     "Too many open files.", 1, 0, Left::OldFileUntouched},
    {"NoRoomForTheNewFile", {.openError = test::SystemCode(ENOSPC, 112)}, 112, "I/O error 112",
     "I/O error 112.", 1, 0, Left::OldFileUntouched},
#ifndef _WIN32  // Linux only: errno values Windows has no code of its own for
    {"ProgramFileBusy", {.checkError = ETXTBSY}, 32, "I/O error 32", "I/O error 32.", 0, 0,
     Left::OldFileUntouched},
    {"SystemFileTableFull", {.openError = ENFILE}, 4, "Too many open files",
     "Too many open files.", 1, 0, Left::OldFileUntouched},
    {"QuotaExceededPartWay", {.failingWrite = 2001, .writeError = EDQUOT}, 112,
     "I/O error 112", "I/O error 112.", 1, 2001, Left::OldFileUntouched},
    {"QuotaExceededAtLastByte", {.failingWrite = 3862, .writeError = EDQUOT}, 112,
     "I/O error 112", "I/O error 112.", 1, 3862, Left::OldFileUntouched},
    {"QuotaExceededAtTheFlush", {.flushError = EDQUOT}, 112, "I/O error 112", "I/O error 112.",
     1, 3862, Left::OldFileUntouched},
    // Once the move is done the new database stays, and the failure is told.
    {"FolderFlushRefused", {.folderFlushError = EIO}, 1117, "I/O error 1117",
     "I/O error 1117.", 1, 3862, Left::NewDatabase},
#endif
    // A failed write stops at once; the new file is removed.
    {"MediumFullAtFirstByte", {.failingWrite = 1, .writeError = test::SystemCode(ENOSPC, 112)},
     112, "I/O error 112", "I/O error 112.", 1, 1, Left::OldFileUntouched},
    {"MediumFullPartWay", {.failingWrite = 1001, .writeError = test::SystemCode(ENOSPC, 112)},
     112, "I/O error 112", "I/O error 112.", 1, 1001, Left::OldFileUntouched},
    {"MediumFullAtLastByte", {.failingWrite = 3862, .writeError = test::SystemCode(ENOSPC, 112)},
     112, "I/O error 112", "I/O error 112.", 1, 3862, Left::OldFileUntouched},
    {"FileTooLarge", {.failingWrite = 1025, .writeError = test::SystemCode(EFBIG, 223)}, 223,
     "I/O error 223", "I/O error 223.", 1, 1025, Left::OldFileUntouched},
    {"WriteStoresNothing", {.failingWrite = 1001, .writeError = 0}, 101, "Disk full",
     "Disk full.", 1, 1001, Left::OldFileUntouched},
    {"MediumGonePartWay", {.failingWrite = 1500, .writeError = test::SystemCode(EIO, 1117)},
     1117, "I/O error 1117", "I/O error 1117.", 1, 1500, Left::OldFileUntouched},
    // A new file that cannot be removed stays beside the database until the
    // next press removes it; the message stays the write's.
    {"MediumFullAndRemovalRefused",
     {.failingWrite = 1001,
      .writeError = test::SystemCode(ENOSPC, 112),
      .unlinkError = test::SystemCode(EIO, 1117)},
     112, "I/O error 112", "I/O error 112.", 1, 1001, Left::OldFileUntouched,
     Beside::NewFileLeft},
    {"WriteStoresNothingAndRemovalRefused",
     {.failingWrite = 2, .writeError = 0, .unlinkError = test::SystemCode(EPERM, 5)}, 101,
     "Disk full", "Disk full.", 1, 2, Left::OldFileUntouched, Beside::NewFileLeft},
    // The flush and the move are steps like the others.
    {"FlushRefused", {.flushError = test::SystemCode(EIO, 1117)}, 1117, "I/O error 1117",
     "I/O error 1117.", 1, 3862, Left::OldFileUntouched},
    {"MediumFullAtTheFlush", {.flushError = test::SystemCode(ENOSPC, 112)}, 112,
     "I/O error 112", "I/O error 112.", 1, 3862, Left::OldFileUntouched},
    {"MoveRefused", {.moveError = test::SystemCode(EIO, 1117)}, 1117, "I/O error 1117",
     "I/O error 1117.", 1, 3862, Left::OldFileUntouched},
    // On Windows tried again for a while, then told.
    {"MoveDeniedForGood", {.moveError = test::SystemCode(EACCES, 5)}, 5, "File access denied",
     "File access denied.", 1, 3862, Left::OldFileUntouched},
    {"CloseRefused", {.closeError = test::SystemCode(EIO, 1117)}, 1, "I/O error 1",
     "I/O error 1.", 1, 3862, kAfterRefusedClose},
};
// clang-format on

// The entries of the database's folder other than the database.
std::vector<std::string> OthersBeside(const std::filesystem::path& database)
{
    std::vector<std::string> others;
    for (const std::string& name : test::DirectoryOrder(database.parent_path())) {
        if (name != "iTunesdb")
            others.push_back(name);
    }
    return others;
}

class PressFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PressFault, ReportsItAndTheNextPressWorks)
{
    const FaultCase& c = GetParam();
    test::CardFolder card({"song.mp3"});
    test::WriteFile(card.Database(), kOldDatabase);
    const int descriptorsBefore = test::OpenDescriptorCount();

    {
        test::FaultGuard faults(c.plan);
        try {
            CreateDatabase();
            ADD_FAILURE() << "the press succeeded";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode(), c.code);
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(MessageForDisplay(error.Message()), c.shown);
        }
        EXPECT_EQ(test::Calls().creates, c.creates);
        EXPECT_EQ(test::Calls().writes, c.writeRequests) << "no byte may follow a failed step";
        EXPECT_EQ(test::Calls().writesNotOfOneByte, 0);
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);

    const std::vector<std::uint8_t> left = test::ReadFile(card.Database());
    switch (c.left) {
    case Left::OldFileUntouched:
        EXPECT_EQ(std::string(left.begin(), left.end()), kOldDatabase);
        break;
    case Left::NewDatabase: ExpectSongDatabase(left); break;
    }
    EXPECT_EQ(OthersBeside(card.Database()).size(), c.beside == Beside::NewFileLeft ? 1u : 0u);

    // The next press takes away what the failed one left beside it.
    ASSERT_NO_THROW(CreateDatabase());
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    ExpectSongDatabase(test::ReadFile(card.Database()));
    EXPECT_TRUE(OthersBeside(card.Database()).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryFailedStep, PressFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32  // Linux only: descriptor limits

// The same failure without the seam: the process may open no more files.
TEST(PressFaultReal, DescriptorLimitReached)
{
    test::CardFolder card({"song.mp3"});
    test::WriteFile(card.Database(), kOldDatabase);
    const int descriptorsBefore = test::OpenDescriptorCount();

    // UndefinedBehaviorSanitizer checks an object's type with the help of a
    // pipe the first time it meets the type, which it could not open past
    // the limit: let it meet the error type before.
    EXPECT_EQ(EInOutError(ioTooManyOpenFiles).ErrorCode(), ioTooManyOpenFiles);

    // The lowest free descriptor becomes the limit, so every open fails.
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    int code = 0;
    std::string message;
    try {
        CreateDatabase();
    } catch (const EInOutError& error) {
        code = error.ErrorCode();
        message = error.Message();
    }
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(code, 4);
    EXPECT_EQ(MessageForDisplay(message), "Too many open files.");
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    const std::vector<std::uint8_t> left = test::ReadFile(card.Database());
    EXPECT_EQ(std::string(left.begin(), left.end()), kOldDatabase);

    ASSERT_NO_THROW(CreateDatabase());
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    ExpectSongDatabase(test::ReadFile(card.Database()));
}

#endif

}  // namespace
}  // namespace drumo
