// Presses that are ended by a signal, and presses at once in one folder
// with readers looking on: whatever happens, the database at its name is
// the old one or a new one, whole, and nothing is left beside it for long.
#include "output/press.h"
#include "platform/errors.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kOld(5000, 'o');

// The new files beside the database.
std::vector<std::string> NewFilesBeside(const fs::path& database)
{
    std::vector<std::string> found;
    for (const std::string& name : test::DirectoryOrder(database.parent_path())) {
        if (name.rfind("iTunesdb.new-", 0) == 0)
            found.push_back(name);
    }
    return found;
}

// Whether a database as read is whole: its header's total length (BE32 at
// offset 8) is its size; an empty one (a press without music) is whole too.
bool Whole(const Bytes& file)
{
    if (file.empty())
        return true;
    if (file.size() < 12 || file[0] != 'd' || file[1] != 'b' || file[2] != 'h' || file[3] != 'm')
        return false;
    const std::uint32_t total = (std::uint32_t{file[8]} << 24) | (std::uint32_t{file[9]} << 16) |
                                (std::uint32_t{file[10]} << 8) | std::uint32_t{file[11]};
    return total == file.size();
}

struct SignalCase {
    const char* label;
    int signal;
    bool ignored;      // the program ignores it (as under nohup): the press carries on
    bool newFileLeft;  // SIGKILL cannot be caught: the next press removes the file
};

void PrintTo(const SignalCase& c, std::ostream* out)
{
    *out << c.label;
}

class SignalDuringPress : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringPress, LeavesTheOldDatabaseAndEndsAsTheSignalDoes)
{
    const SignalCase& c = GetParam();
    test::CardFolder card({"song.mp3"});
    test::WriteFile(card.Database(), kOld);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (c.ignored)
            signal(c.signal, SIG_IGN);
        // A slow card: 3862 writes of 0.5 ms each, some two seconds.
        test::FaultGuard slow({.writeDelayMicroseconds = 500});
        try {
            CreateDatabase();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    // Once the press is writing its new file, the signal.
    bool writing = false;
    for (int wait = 0; wait < 1000 && !writing; ++wait) {
        writing = !NewFilesBeside(card.Database()).empty();
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(writing) << "the press never wrote";

    const Bytes left = test::ReadFile(card.Database());
    if (c.ignored) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(left.size(), 3862u);
        EXPECT_TRUE(NewFilesBeside(card.Database()).empty());
        return;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended with status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(std::string(left.begin(), left.end()), kOld);
    EXPECT_EQ(NewFilesBeside(card.Database()).size(), c.newFileLeft ? 1u : 0u);

    CreateDatabase();
    EXPECT_EQ(test::ReadFile(card.Database()).size(), 3862u);
    EXPECT_TRUE(NewFilesBeside(card.Database()).empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringPress,
    testing::Values(SignalCase{"Terminate", SIGTERM, false, false},
                    SignalCase{"Interrupt", SIGINT, false, false},
                    SignalCase{"HangUp", SIGHUP, false, false},
                    SignalCase{"HangUpIgnored", SIGHUP, true, false},
                    SignalCase{"Kill", SIGKILL, false, true}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// After a press the signals act as they did before it.
TEST(SignalAfterPress, EndsTheProgramAsBefore)
{
    test::CardFolder card({"song.mp3"});
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        CreateDatabase();
        raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// Two programs press in one folder again and again while the music there
// changes and a reader opens the database over and over: every database
// read is whole, every press succeeds, and what is left is one complete
// database with nothing beside it.
TEST(PressesAtOnce, EveryDatabaseReadIsWholeAndTheLastComplete)
{
    test::CardFolder card({"song.mp3", "a.mp3"});
    CreateDatabase();  // the old database, whole
    constexpr int kPresses = 60;
    std::vector<pid_t> pressers;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failed = 0;
            for (int press = 0; press < kPresses; ++press) {
                try {
                    CreateDatabase();
                } catch (const EInOutError&) {
                    ++failed;
                }
            }
            _exit(failed);
        }
        pressers.push_back(pid);
    }

    long reads = 0;
    long torn = 0;
    int running = static_cast<int>(pressers.size());
    std::vector<int> statuses;
    for (long round = 0; running > 0; ++round) {
        // The music changes under the presses.
        if (round % 8 == 0)
            test::WriteFile(card.Root() / "bb.m4a");
        else if (round % 8 == 4)
            fs::remove(card.Root() / "bb.m4a");
        std::error_code error;
        if (fs::exists(card.Database(), error)) {
            ++reads;
            if (!Whole(test::ReadFile(card.Database())))
                ++torn;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            --running;
            statuses.push_back(status);
        }
    }

    for (const int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "presses failed";
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const Bytes last = test::ReadFile(card.Database());
    EXPECT_TRUE(Whole(last));
    EXPECT_GE(last.size(), 3862u);
    EXPECT_TRUE(NewFilesBeside(card.Database()).empty());
}

}  // namespace
}  // namespace drumo
