// The command-line press, run as a separate process in temporary card
// folders: its exit status, what it prints, and the database it leaves.
#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& file)
{
    const auto bytes = test::ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
}

// Runs the command-line press with `args` in the folder `cwd`; its output
// goes to files in `logs`.
CliRun RunCli(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& logs)
{
    const fs::path outFile = logs / "stdout";
    const fs::path errFile = logs / "stderr";
    std::vector<std::string> argvStrings = {DRUMO_CLI_PATH};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(cwd.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    CliRun run;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return run;
    run.exitCode = WEXITSTATUS(status);
    run.out = ReadText(outFile);
    run.err = ReadText(errFile);
    return run;
}

// The folders of one run: the card, another folder to start in, and a
// folder for the output. The card and the other folder both hold the
// database folders, so that a database written in the wrong place shows.
struct Folders {
    test::TempFolder card;
    test::TempFolder elsewhere;
    test::TempFolder logs;
};

struct CliCase {
    const char* label;
    std::function<void(const fs::path& card)> prepare;
    std::vector<std::string> args;  // "CARD" stands for the card's path
    bool startInCard;
    int exitCode;
    testing::Matcher<std::string> out;
    testing::Matcher<std::string> err;
    long databaseLength;  // in the card; -1: none may exist
};

void PrintTo(const CliCase& c, std::ostream* out)
{
    *out << c.label;
}

class Cli : public testing::TestWithParam<CliCase> {};

TEST_P(Cli, ExitStatusOutputAndDatabase)
{
    const CliCase& c = GetParam();
    Folders folders;
    test::MakeDatabaseFolders(folders.elsewhere.path);
    c.prepare(folders.card.path);
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
        if (const auto at = arg.find("CARD"); at != std::string::npos)
            arg.replace(at, 4, folders.card.path.string());
    }

    const CliRun run = RunCli(args, c.startInCard ? folders.card.path : folders.elsewhere.path,
                           folders.logs.path);

    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out, c.out);
    EXPECT_THAT(run.err, c.err);
    const fs::path database = test::DatabaseFileIn(folders.card.path);
    if (c.databaseLength < 0) {
        EXPECT_FALSE(fs::is_regular_file(database)) << "a database was written";
    } else {
        ASSERT_TRUE(fs::is_regular_file(database)) << "no database was written";
        EXPECT_EQ(static_cast<long>(fs::file_size(database)), c.databaseLength);
    }
    EXPECT_FALSE(fs::exists(test::DatabaseFileIn(folders.elsewhere.path)))
        << "a database was written below the starting folder";
}

void CardWithSong(const fs::path& card)
{
    test::MakeDatabaseFolders(card);
    test::WriteFile(card / "song.mp3");
}

// What --verbose prints after a press of the one file song.mp3 in a card
// anywhere.
constexpr char kVerboseOneSong[] =
    "1\tMPEG\tsong\\.mp3\n"
    "left out: 0 names beyond 25\n"
    "written: /[^\n]*/iTunes/iTunes_Control/iTunes/iTunesdb, 3862 bytes\n";

// A wrong command line: nothing on standard output, the fault and the hint
// on standard error, exit status 2, no press.
CliCase WrongUsage(const char* label, std::vector<std::string> args, const std::string& fault)
{
    return {label, CardWithSong, std::move(args), true, 2, IsEmpty(),
            "drumo-itunesdb-cli: " + fault + "\nTry 'drumo-itunesdb-cli --help'.\n", -1};
}

std::vector<CliCase> Cases()
{
    const auto songWithoutITunesControl = [](const fs::path& card) {
        fs::create_directory(card / "iTunes");
        test::WriteFile(card / "song.mp3");
    };
    const auto databaseIsAFolder = [](const fs::path& card) {
        CardWithSong(card);
        fs::create_directory(test::DatabaseFileIn(card));
    };
    const auto databaseIsAFullDevice = [](const fs::path& card) {
        CardWithSong(card);
        fs::create_symlink("/dev/full", test::DatabaseFileIn(card));
    };
    const auto noMusic = [](const fs::path& card) { test::MakeDatabaseFolders(card); };
    return {
        {"SuccessIsSilent", CardWithSong, {}, true, 0, IsEmpty(), IsEmpty(), 3862},
        {"NoMusicIsSilent", noMusic, {}, true, 0, IsEmpty(), IsEmpty(), 0},
        {"MissingFolder", songWithoutITunesControl, {}, true, 1, IsEmpty(),
         "drumo-itunesdb-cli: Invalid filename.\n", -1},
        {"DatabaseIsAFolder", databaseIsAFolder, {}, true, 1, IsEmpty(),
         "drumo-itunesdb-cli: File access denied.\n", -1},
        {"DatabaseOnAFullDevice", databaseIsAFullDevice, {}, true, 1, IsEmpty(),
         "drumo-itunesdb-cli: I/O error 112.\n", -1},
        {"PressInAnotherFolder", CardWithSong, {"-C", "CARD"}, false, 0, IsEmpty(), IsEmpty(),
         3862},
        {"PressInAnotherFolderJoined", CardWithSong, {"-CCARD"}, false, 0, IsEmpty(), IsEmpty(),
         3862},
        {"FailureInAnotherFolder", songWithoutITunesControl, {"-C", "CARD"}, false, 1, IsEmpty(),
         "drumo-itunesdb-cli: Invalid filename.\n", -1},
        {"AnotherFolderMissing", CardWithSong, {"-C", "CARD/missing"}, false, 1, IsEmpty(),
         StartsWith("drumo-itunesdb-cli: "), -1},
        // --verbose: the names taken, what was left out, the file written.
        {"Verbose", CardWithSong, {"--verbose"}, true, 0, MatchesRegex(kVerboseOneSong),
         IsEmpty(), 3862},
        {"VerboseGroupedWithFolder", CardWithSong, {"-vC", "CARD"}, false, 0,
         MatchesRegex(kVerboseOneSong), IsEmpty(), 3862},
        {"VerboseFailure", songWithoutITunesControl, {"-v"}, true, 1,
         "1\tMPEG\tsong.mp3\nleft out: 0 names beyond 25\n",
         "drumo-itunesdb-cli: Invalid filename.\n", -1},
        {"Help", CardWithSong, {"--help"}, true, 0, HasSubstr("-C DIR"), IsEmpty(), -1},
        {"HelpShort", CardWithSong, {"-h"}, true, 0, HasSubstr("-C DIR"), IsEmpty(), -1},
        {"Version", CardWithSong, {"--version"}, true, 0, "drumo-itunesdb-cli 1.1.0\n", IsEmpty(),
         -1},
        {"VersionShort", CardWithSong, {"-V"}, true, 0, "drumo-itunesdb-cli 1.1.0\n", IsEmpty(),
         -1},
        WrongUsage("UnknownOption", {"--frobnicate"}, "unknown option '--frobnicate'"),
        WrongUsage("UnknownShortOption", {"-x"}, "unknown option '-x'"),
        WrongUsage("UnknownOptionInAGroup", {"-vq"}, "unknown option '-q'"),
        WrongUsage("LongOptionWithAValue", {"--help=all"}, "unknown option '--help=all'"),
        WrongUsage("WrongWordBeforeHelp", {"--frobnicate", "--help"},
                   "unknown option '--frobnicate'"),
        WrongUsage("FolderOptionWithoutFolder", {"-C"}, "option '-C' needs a folder"),
        WrongUsage("VerboseThenFolderOptionWithoutFolder", {"-vC"}, "option '-C' needs a folder"),
        WrongUsage("StrayArgument", {"song.mp3"}, "unexpected argument 'song.mp3'"),
        WrongUsage("LoneDash", {"-"}, "unexpected argument '-'"),
        WrongUsage("OptionAfterDoubleDash", {"--", "-v"}, "unexpected argument '-v'"),
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, Cli, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

// More names than the table takes: --verbose lists the 25 taken in table
// order, the MPEG names first, and counts the two left out.
TEST(CliVerbose, ListsTheTableAndWhatWasLeftOut)
{
    Folders folders;
    test::MakeDatabaseFolders(folders.card.path);
    for (int i = 1; i <= 24; ++i)
        test::WriteFile(folders.card.path / ("song" + std::to_string(i) + ".mp3"));
    for (int i = 1; i <= 3; ++i)
        test::WriteFile(folders.card.path / ("tune" + std::to_string(i) + ".m4a"));
    test::WriteFile(folders.card.path / "notes.txt");

    const CliRun run = RunCli({"-v"}, folders.card.path, folders.logs.path);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 27u) << run.out;
    std::set<std::string> names;
    for (int k = 1; k <= 25; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k - 1)];
        const std::string pattern = std::to_string(k) +
                                    (k <= 24 ? "\tMPEG\tsong[0-9]+\\.mp3" : "\tAAC\ttune[1-3]\\.m4a");
        EXPECT_THAT(line, MatchesRegex(pattern));
        names.insert(line.substr(line.rfind('\t') + 1));
    }
    EXPECT_EQ(names.size(), 25u) << "a name was listed twice";
    EXPECT_EQ(lines[25], "left out: 2 names beyond 25");
    const fs::path database = test::DatabaseFileIn(folders.card.path);
    EXPECT_EQ(lines[26], "written: " + fs::canonical(database).string() + ", " +
                             std::to_string(fs::file_size(database)) + " bytes");
}

}  // namespace
}  // namespace drumo
