// The press and the database file writer with real files in temporary card
// folders: what the file holds afterwards, and the error each failure
// raises.
#include "output/press.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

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
    ASSERT_EQ(file.size(), 3862u);
    EXPECT_EQ(Slice(file, 0, 33), kSingleSongStart);
    EXPECT_EQ(Slice(file, 104, 4), Bytes({'d', 's', 'h', 'm'}));
    EXPECT_EQ(Slice(file, 832, 4), Bytes({'d', 's', 'h', 'm'}));
    EXPECT_EQ(Slice(file, 2347, 4), Bytes({'d', 's', 'h', 'm'}));
}

// A card folder with the database folders, made the current folder.
struct Card {
    test::TempFolder temp;
    test::CurrentFolder inside{temp.path};

    explicit Card(bool withFolders = true)
    {
        if (withFolders)
            test::MakeDatabaseFolders(temp.path);
    }
    fs::path Database() const { return test::DatabaseFileIn(temp.path); }
};

// ---------------------------------------------------------------------------
// Successful presses.

TEST(WriteDatabaseFile, ReplacesALongerFileExactly)
{
    Card card;
    test::WriteFile(card.Database(), std::string(10000, 'X'));
    Bytes image(5000);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);

    WriteDatabaseFile(image.data(), image.size());

    EXPECT_EQ(test::ReadFile(card.Database()), image);
}

TEST(CreateDatabase, ReplacesALongerDatabase)
{
    Card card;
    test::WriteFile(card.temp.path / "song.mp3");
    test::WriteFile(card.Database(), std::string(100000, '\xAA'));

    CreateDatabase();

    ExpectSingleSongDatabase(test::ReadFile(card.Database()));
}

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
    Card card;
    test::WriteFile(card.temp.path / "notes.txt", "not music");
    if (GetParam().oldLength != 0)
        test::WriteFile(card.Database(), std::string(GetParam().oldLength, 'o'));

    CreateDatabase();

    ASSERT_TRUE(fs::is_regular_file(card.Database()));
    EXPECT_EQ(fs::file_size(card.Database()), 0u);
}

INSTANTIATE_TEST_SUITE_P(OldFiles, NoMusic,
                         testing::Values(EmptyCase{"NoOldFile", 0}, EmptyCase{"OneByte", 1},
                                         EmptyCase{"OldDatabase", 4631}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CreateDatabase, TwoPressesGiveIdenticalFiles)
{
    Card card;
    test::WriteFile(card.temp.path / "bb.m4a");
    test::WriteFile(card.temp.path / "a.mp3");

    CreateDatabase();
    const Bytes first = test::ReadFile(card.Database());
    CreateDatabase();
    const Bytes second = test::ReadFile(card.Database());

    ASSERT_EQ(first.size(), 4631u);
    EXPECT_EQ(first, second);
}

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
        EXPECT_EQ(fs::current_path(), other.path);
    }
    EXPECT_FALSE(fs::exists(test::DatabaseFileIn(one.path)));
    EXPECT_EQ(fs::file_size(test::DatabaseFileIn(other.path)), 4631u);

    {
        test::CurrentFolder inside(one.path);
        CreateDatabase();
    }
    ExpectSingleSongDatabase(test::ReadFile(test::DatabaseFileIn(one.path)));
    EXPECT_EQ(fs::file_size(test::DatabaseFileIn(other.path)), 4631u);
}

// ---------------------------------------------------------------------------
// Failures with real files.

struct FailureCase {
    const char* label;
    std::function<void(const fs::path& card)> prepare;
    int code;
    const char* message;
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
    Card card(false);
    test::WriteFile(card.temp.path / "song.mp3");
    c.prepare(card.temp.path);
    const int descriptors = test::OpenDescriptorCount();

    try {
        CreateDatabase();
        ADD_FAILURE() << "the press did not fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_EQ(error.Message(), c.message);
    }

    EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a descriptor was left open";
    c.checkAfter(card.temp.path);
}

std::vector<FailureCase> FailureCases()
{
    const auto noEntries = [](const fs::path& folder) {
        return fs::directory_iterator(folder) == fs::directory_iterator();
    };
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
        {"LetterCaseOfTheFoldersDiffers",
         [](const fs::path& card) {
             fs::create_directories(card / "itunes" / "itunes_control" / "itunes");
         },
         3, "Invalid filename",
         [](const fs::path& card) { EXPECT_FALSE(fs::exists(card / "iTunes")); }},
        {"AFolderOfThePathIsAFile",
         [](const fs::path& card) {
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
             fs::create_directory(test::DatabaseFileIn(card));
         },
         5, "File access denied",
         [](const fs::path& card) { EXPECT_TRUE(fs::is_directory(test::DatabaseFileIn(card))); }},
        {"DatabaseIsALinkToAFullDevice",
         [](const fs::path& card) {
             test::MakeDatabaseFolders(card);
             fs::create_symlink("/dev/full", test::DatabaseFileIn(card));
         },
         112, "I/O error 112",
         [](const fs::path& card) {
             EXPECT_TRUE(fs::is_symlink(test::DatabaseFileIn(card)));
             EXPECT_EQ(fs::read_symlink(test::DatabaseFileIn(card)), "/dev/full");
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(RealFiles, PressFailure, testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FailedPress, ReadOnlyDatabaseIsRefusedAndKept)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    Card card;
    test::WriteFile(card.temp.path / "song.mp3");
    test::WriteFile(card.Database(), "old");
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

TEST(FailedPress, NextPressStartsAfresh)
{
    Card card(false);
    test::WriteFile(card.temp.path / "song.mp3");
    EXPECT_THROW(CreateDatabase(), EInOutError);

    test::MakeDatabaseFolders(card.temp.path);
    CreateDatabase();
    ExpectSingleSongDatabase(test::ReadFile(card.Database()));
}

// ---------------------------------------------------------------------------
// The system calls of a press, recorded (and failed on demand) through the
// file layer's call table; the calls themselves still reach the real file.

struct CallLog {
    int opens = 0;
    int openFlags = 0;
    mode_t openMode = 0;
    int writes = 0;
    int writesNotOfOneByte = 0;
    int closes = 0;

    // Failures to provoke: 0 means none.
    int openErrno = 0;
    int failWriteNumber = 0;     // the write request that fails (1-based)
    int writeErrno = 0;          // errno of that failure; 0: it stores nothing
    bool failOnce = false;       // only that request fails, later ones succeed
    int closeErrno = 0;
};

CallLog gLog;

const FileCalls kLoggingCalls{
    [](const char* path, int flags, mode_t mode) -> int {
        ++gLog.opens;
        gLog.openFlags = flags;
        gLog.openMode = mode;
        if (gLog.openErrno != 0) {
            errno = gLog.openErrno;
            return -1;
        }
        return PosixFileCalls().open(path, flags, mode);
    },
    [](int fd, const void* buffer, std::size_t count) -> ssize_t {
        ++gLog.writes;
        if (count != 1)
            ++gLog.writesNotOfOneByte;
        const bool fail = gLog.failWriteNumber != 0 &&
                          (gLog.failOnce ? gLog.writes == gLog.failWriteNumber
                                         : gLog.writes >= gLog.failWriteNumber);
        if (fail) {
            if (gLog.writeErrno == 0)
                return 0;
            errno = gLog.writeErrno;
            return -1;
        }
        return PosixFileCalls().write(fd, buffer, count);
    },
    [](int fd) -> int {
        ++gLog.closes;
        const int result = PosixFileCalls().close(fd);  // the descriptor goes either way
        if (gLog.closeErrno != 0) {
            errno = gLog.closeErrno;
            return -1;
        }
        return result;
    },
    [](int fd, off_t length) { return PosixFileCalls().ftruncate(fd, length); },
};

class RecordedCalls : public testing::Test {
protected:
    void SetUp() override
    {
        gLog = CallLog{};
        previous_ = SetFileCalls(&kLoggingCalls);
        test::WriteFile(card_.temp.path / "song.mp3");
        test::WriteFile(card_.Database(), std::string(5000, 'o'));
    }
    void TearDown() override { SetFileCalls(previous_); }

    Card card_;
    const FileCalls* previous_ = nullptr;
};

TEST_F(RecordedCalls, OneOpenOneOneByteWritePerByteOneClose)
{
    CreateDatabase();

    EXPECT_EQ(gLog.opens, 1);
    EXPECT_EQ(gLog.openFlags & O_ACCMODE, O_RDWR);
    EXPECT_EQ(gLog.openFlags & (O_CREAT | O_TRUNC), O_CREAT | O_TRUNC);
    EXPECT_EQ(gLog.openFlags & (O_APPEND | O_EXCL), 0);
    EXPECT_EQ(gLog.openMode, 0666u);
    EXPECT_EQ(gLog.writes, 3862);
    EXPECT_EQ(gLog.writesNotOfOneByte, 0);
    EXPECT_EQ(gLog.closes, 1);
    ExpectSingleSongDatabase(test::ReadFile(card_.Database()));
}

TEST_F(RecordedCalls, NoMusicOpensAndClosesWithoutWriting)
{
    fs::remove(card_.temp.path / "song.mp3");
    CreateDatabase();

    EXPECT_EQ(gLog.opens, 1);
    EXPECT_EQ(gLog.writes, 0);
    EXPECT_EQ(gLog.closes, 1);
    EXPECT_EQ(fs::file_size(card_.Database()), 0u);
}

TEST_F(RecordedCalls, InterruptedWriteIsRepeated)
{
    gLog.failWriteNumber = 10;
    gLog.writeErrno = EINTR;
    gLog.failOnce = true;

    CreateDatabase();

    ExpectSingleSongDatabase(test::ReadFile(card_.Database()));
}

struct InjectedFailure {
    const char* label;
    void (*provoke)(CallLog&);
    int code;
    const char* message;
    int writesMade;         // write requests made before the error
    long lengthAfter;       // the database's length afterwards
};

void PrintTo(const InjectedFailure& c, std::ostream* out)
{
    *out << c.label;
}

class InjectedFailures : public RecordedCalls,
                         public testing::WithParamInterface<InjectedFailure> {};

TEST_P(InjectedFailures, RaiseTheCodeStopAndLeaveNoTornFile)
{
    const InjectedFailure& c = GetParam();
    c.provoke(gLog);
    const int descriptors = test::OpenDescriptorCount();

    try {
        CreateDatabase();
        ADD_FAILURE() << "the press did not fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_EQ(error.Message(), c.message);
    }

    EXPECT_EQ(gLog.writes, c.writesMade);
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors) << "a descriptor was left open";
    EXPECT_EQ(static_cast<long>(fs::file_size(card_.Database())), c.lengthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InjectedFailures,
    testing::Values(
        // A refused create leaves the old file as it was.
        InjectedFailure{"CreateOnReadOnlyMedium", [](CallLog& l) { l.openErrno = EROFS; }, 19,
                        "I/O error 19", 0, 5000},
        InjectedFailure{"CreateOfABusyFile", [](CallLog& l) { l.openErrno = ETXTBSY; }, 32,
                        "I/O error 32", 0, 5000},
        InjectedFailure{"CreateDenied", [](CallLog& l) { l.openErrno = EACCES; }, 5,
                        "File access denied", 0, 5000},
        InjectedFailure{"CreateWithTooManyFilesOpen", [](CallLog& l) { l.openErrno = EMFILE; }, 4,
                        "Too many open files", 0, 5000},
        // A failed write stops at once and leaves an empty file.
        InjectedFailure{"FirstWriteOnFullMedium",
                        [](CallLog& l) {
                            l.failWriteNumber = 1;
                            l.writeErrno = ENOSPC;
                        },
                        112, "I/O error 112", 1, 0},
        InjectedFailure{"WriteFullPartWay",
                        [](CallLog& l) {
                            l.failWriteNumber = 1000;
                            l.writeErrno = ENOSPC;
                        },
                        112, "I/O error 112", 1000, 0},
        InjectedFailure{"LastWriteOverQuota",
                        [](CallLog& l) {
                            l.failWriteNumber = 3862;
                            l.writeErrno = EDQUOT;
                        },
                        112, "I/O error 112", 3862, 0},
        InjectedFailure{"WriteStoresNothing",
                        [](CallLog& l) {
                            l.failWriteNumber = 2000;
                            l.writeErrno = 0;
                        },
                        101, "Disk full", 2000, 0},
        // A refused close comes after every byte was written.
        InjectedFailure{"CloseRefused", [](CallLog& l) { l.closeErrno = EIO; }, 1, "I/O error 1",
                        3862, 3862}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace drumo
