// The tag reader started before the scan: when the scan fails, its failure
// is the press's, whether the reader started or could not; a folder without
// music files needs no reader; a reader that cannot be started fails a
// press with files before the database is touched. In every case the
// reader is ended and waited for: no process, descriptor or handle is left.
#include "output/press.h"
#include "platform/errors.h"
#include "tags/client.h"
#include "tests/support/fault_calls.h"
#include "tests/support/tag_reader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace drumo {
namespace {

const std::string kOldDatabase(3000, 'o');

enum class Reader { Built, Missing };
enum class Outcome { Written, ScanFails, ReaderNotStarted };

struct AheadCase {
    const char* name;
    Reader reader;
    ScanOrder order;
    std::vector<const char*> songs;
    int searchError;  // the scan's start is refused with this code; 0: it is not
    Outcome outcome;
};

void PrintTo(const AheadCase& c, std::ostream* out)
{
    *out << c.name;
}

const int kDenied = test::SystemCode(EACCES, 5);

// clang-format off
const AheadCase kAheadCases[] = {
    {"ScanFailsWithTheReaderStarted", Reader::Built, ScanOrder::Folder, {"song.mp3"}, kDenied,
     Outcome::ScanFails},
    {"ScanFailsWithoutAReader", Reader::Missing, ScanOrder::Folder, {"song.mp3"}, kDenied,
     Outcome::ScanFails},
    {"TagOrderScanFailsWithTheReaderStarted", Reader::Built, ScanOrder::Tags, {"song.mp3"},
     kDenied, Outcome::ScanFails},
    {"TagOrderScanFailsWithoutAReader", Reader::Missing, ScanOrder::Tags, {"song.mp3"}, kDenied,
     Outcome::ScanFails},
    {"NoMusicWithTheReaderStarted", Reader::Built, ScanOrder::Folder, {}, 0, Outcome::Written},
    {"NoMusicWithoutAReader", Reader::Missing, ScanOrder::Folder, {}, 0, Outcome::Written},
    {"TagOrderNoMusicWithTheReaderStarted", Reader::Built, ScanOrder::Tags, {}, 0,
     Outcome::Written},
    {"TagOrderNoMusicWithoutAReader", Reader::Missing, ScanOrder::Tags, {}, 0, Outcome::Written},
    {"MusicWithTheReaderStarted", Reader::Built, ScanOrder::Folder, {"a.mp3", "b.m4a"}, 0,
     Outcome::Written},
    {"MusicWithoutAReader", Reader::Missing, ScanOrder::Folder, {"a.mp3", "b.m4a"}, 0,
     Outcome::ReaderNotStarted},
    {"TagOrderMusicWithoutAReader", Reader::Missing, ScanOrder::Tags, {"a.mp3"}, 0,
     Outcome::ReaderNotStarted},
};
// clang-format on

// Whether a child of this process is left, running or unwaited (Linux).
bool ChildLeft()
{
#ifndef _WIN32
    int status = 0;
    return !(waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
#else
    return false;  // the handle count tells
#endif
}

class ReaderAhead : public testing::TestWithParam<AheadCase> {};

TEST_P(ReaderAhead, FailsAsTheScanOrTheReaderDoesAndLeavesNothing)
{
    const AheadCase& c = GetParam();
    test::CardFolder card;
    for (const char* song : c.songs)
        test::WriteFile(card.Root() / song);
    test::WriteFile(card.Database(), kOldDatabase);
    const test::TempFolder elsewhere;
    const std::string missing = (elsewhere.path / "no-reader").string();
    const PressOptions options{.order = c.order,
                               .tags = true,
                               .tagReader =
                                   c.reader == Reader::Built ? test::BuiltTagReader() : missing};
    ASSERT_FALSE(ChildLeft());
    const int descriptorsBefore = test::OpenDescriptorCount();

    std::string failure;
    {
        test::SearchFaultGuard search({.startError = c.searchError});
        test::FaultGuard files;
        try {
            CreateDatabase(options);
        } catch (const EInOutError& error) {
            failure = "scan: " + error.Message();
        } catch (const ETagReaderNotStarted& error) {
            failure = "reader: " + error.Message();
        }
        if (c.outcome != Outcome::Written) {
            EXPECT_EQ(test::Calls().opens, 0) << "the database file was touched";
            EXPECT_EQ(test::Calls().creates, 0);
        }
    }
    switch (c.outcome) {
    case Outcome::Written:
        EXPECT_EQ(failure, "");
        EXPECT_NE(test::ReadFile(card.Database()),
                  std::vector<std::uint8_t>(kOldDatabase.begin(), kOldDatabase.end()));
        break;
    case Outcome::ScanFails: EXPECT_EQ(failure.rfind("scan: ", 0), 0u) << failure; break;
    case Outcome::ReaderNotStarted:
        EXPECT_EQ(failure.rfind("reader: ", 0), 0u) << failure;
        EXPECT_NE(failure.find(missing), std::string::npos) << failure;
        break;
    }
    if (c.outcome != Outcome::Written) {
        const std::vector<std::uint8_t> left = test::ReadFile(card.Database());
        EXPECT_EQ(std::string(left.begin(), left.end()), kOldDatabase);
    }
    EXPECT_FALSE(ChildLeft()) << "the reader was not waited for";
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, ReaderAhead, testing::ValuesIn(kAheadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader started ahead and never asked for a file is ended at once, and
// one whose start failed is forgotten: both can start again.
TEST(ReaderAheadAlone, IsEndedUnusedAndStartsAgain)
{
    const int descriptorsBefore = test::OpenDescriptorCount();
    {
        TagReaderAhead ahead;
        StartTagReaderAhead(TagCharset::Auto, test::BuiltTagReader(), ahead);
        EXPECT_TRUE(ahead.reader.started);
        StartTagReaderAhead(TagCharset::Auto, test::BuiltTagReader(), ahead);
        EXPECT_TRUE(ahead.reader.started);
        EndTagReaderAhead(ahead);
        EXPECT_FALSE(ahead.reader.started);
        EXPECT_FALSE(ChildLeft());
        StartTagReaderAhead(TagCharset::Auto, "/no/such/reader", ahead);
        EXPECT_FALSE(ahead.reader.started);
        EXPECT_FALSE(ahead.failure.empty());
        StartTagReaderAhead(TagCharset::Auto, test::BuiltTagReader(), ahead);
        EXPECT_TRUE(ahead.reader.started);
        EXPECT_TRUE(ahead.failure.empty());
    }  // ended as it goes out of scope
    EXPECT_FALSE(ChildLeft());
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
}

}  // namespace
}  // namespace drumo
