// The command-line press, run as a separate process in temporary card
// folders: its exit status, what it prints, and the database it leaves.
#include "tests/support/expected_image.h"
#include "tests/support/tagged_files.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "platform/win32/wide.h"

#include <windows.h>
#else
#include "tests/support/posix/run_program.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

#ifdef _WIN32
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};
#else
using CliRun = test::ProgramRun;
#endif

std::string ReadText(const fs::path& file)
{
    const auto bytes = test::ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
}

#ifdef _WIN32
// One argument as the program's run-time library splits its command line:
// quoted, with a backslash before each quote and doubled before the end.
std::string Quoted(const std::string& arg)
{
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}

// Runs the command-line press with `args` in the folder `cwd`; its output
// goes to files in `logs`, read back with the console's line ends (CR LF)
// as "\n".
CliRun RunCli(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& logs)
{
    // The program lies at the same place relative to this test program.
    char self[MAX_PATH];
    const DWORD selfLength = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string program = std::string(self, selfLength);
    program.erase(program.find_last_of('\\') + 1);
    program += DRUMO_CLI_PATH;
    std::string commandLine = Quoted(program);
    for (const std::string& arg : args)
        commandLine += ' ' + Quoted(arg);

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto createLog = [&](const fs::path& file) {
        return CreateFileA(file.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
    const HANDLE out = createLog(logs / "stdout");
    const HANDLE err = createLog(logs / "stderr");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Started by its UTF-16 command line: the words reach it whatever the
    // code page.
    std::wstring wideCommandLine = Wide(commandLine);
    const bool started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(Wide(program).c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, cwd.wstring().c_str(), &startup, &process);
    for (const HANDLE handle : {in, out, err}) {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    CliRun run;
    if (!started) {
        ADD_FAILURE() << "cannot start " << program << " (error " << GetLastError() << ")";
        return run;
    }
    DWORD exitCode = 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto text = [](const fs::path& file) {
        std::string read = ReadText(file), lines;
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (!(read[i] == '\r' && i + 1 < read.size() && read[i + 1] == '\n'))
                lines += read[i];
        }
        return lines;
    };
    run.exitCode = static_cast<int>(exitCode);
    run.out = text(logs / "stdout");
    run.err = text(logs / "stderr");
    return run;
}
#else
// Runs the command-line press with `args` in the folder `cwd`; its output
// goes to files in `logs`. A `fileSizeLimit` of 0 or more bytes is set as
// the child's limit (as `ulimit -f` does), with SIGXFSZ in its default state.
CliRun RunCli(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& logs,
              long fileSizeLimit = -1)
{
    return test::RunProgram(DRUMO_CLI_PATH, args, cwd, logs, [&] {
        // In English whatever the machine's locale, unless the run asks for
        // a language (CliLanguage).
        if (std::getenv("DRUMO_TEST_LANGUAGE") == nullptr) {
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"})
                unsetenv(name);
            setenv("LANG", "C.UTF-8", 1);
        }
        if (fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            signal(SIGXFSZ, SIG_DFL);
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        return true;
    });
}
#endif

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

// The card's database: none may exist when `length` is -1, else a file of
// `length` bytes. Returns whether that file is there.
bool ExpectDatabase(const fs::path& card, long length)
{
    const fs::path database = test::DatabaseFileIn(card);
    if (length < 0) {
        std::error_code unreachable;  // a loop of links on the way
        EXPECT_FALSE(fs::is_regular_file(database, unreachable)) << "a database was written";
        return false;
    }
    if (!fs::is_regular_file(database)) {
        ADD_FAILURE() << "no database was written";
        return false;
    }
    EXPECT_EQ(static_cast<long>(fs::file_size(database)), length);
    return true;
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

    const CliRun run =
        RunCli(args, c.startInCard ? folders.card.path : folders.elsewhere.path, folders.logs.path);

    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out, c.out);
    EXPECT_THAT(run.err, c.err);
    ExpectDatabase(folders.card.path, c.databaseLength);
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
// The database file's path as the system spells it, below the card's path.
#ifdef _WIN32
constexpr char kDatabaseTail[] = "\\iTunes\\iTunes_Control\\iTunes\\iTunesdb";
#else
constexpr char kDatabaseTail[] = "/iTunes/iTunes_Control/iTunes/iTunesdb";
#endif

// Песня.mp3: 14 bytes of UTF-8.
constexpr char kPesnya[] = "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3";

// What --verbose prints for a card holding only song.mp3.
testing::Matcher<std::string> VerboseOneSong()
{
    return testing::AllOf(StartsWith("1\tMPEG\tsong.mp3\nleft out: 0 names beyond 25\nwritten: "),
                          testing::EndsWith(std::string(kDatabaseTail) + ", 3862 bytes\n"));
}

// A wrong command line: nothing on standard output, the fault and the hint
// on standard error, exit status 2, no press.
CliCase WrongUsage(const char* label, std::vector<std::string> args, const std::string& fault)
{
    // clang-format off
    return {label, CardWithSong, std::move(args), true, 2, IsEmpty(),
            "drumo-itunesdb-cli: " + fault + "\nTry 'drumo-itunesdb-cli --help'.\n", -1};
    // clang-format on
}

// A FOLDER (or -C) that cannot be entered, started in the card: no press.
CliCase FolderRefused(const char* label, std::vector<std::string> args, const std::string& folder)
{
    // clang-format off
    return {label, CardWithSong, std::move(args), true, 1, IsEmpty(),
            StartsWith("drumo-itunesdb-cli: cannot change to folder \"" + folder + "\": "), -1};
    // clang-format on
}

// A failure's line, the message with its ".", and under it what it means on
// the card, which holds each of `explained`.
testing::Matcher<std::string> FailureSaid(const std::string& line,
                                          std::vector<std::string> explained)
{
    std::vector<testing::Matcher<std::string>> parts{
        StartsWith("drumo-itunesdb-cli: " + line + "\n"), testing::EndsWith(".\n")};
    for (const std::string& part : explained)
        parts.push_back(HasSubstr(part));
    return testing::AllOfArray(parts);
}

// The note of a press that found no music and left the database empty.
constexpr char kNoMusicNote[] =
    "drumo-itunesdb-cli: no .mp3 or .m4a file found; the database is now empty\n";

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
    const auto noMusic = [](const fs::path& card) { test::MakeDatabaseFolders(card); };
    const testing::Matcher<std::string> kITunesControlMissing =
        FailureSaid("Invalid filename.", {"\nThe folder \"iTunes_Control\" is missing in \"",
                                          "iTunes\": the database goes into iTunes"});
    // clang-format off
    return {
        {"SuccessIsSilent", CardWithSong, {}, true, 0, IsEmpty(), IsEmpty(), 3862},
        {"NoMusicLeavesANote", noMusic, {}, true, 0, IsEmpty(), kNoMusicNote, 0},
        {"NoMusicInAPlainFolder", noMusic, {"CARD"}, false, 0, IsEmpty(), kNoMusicNote, 0},
        {"MissingFolder", songWithoutITunesControl, {}, true, 1, IsEmpty(), kITunesControlMissing,
         -1},
        {"DatabaseIsAFolder", databaseIsAFolder, {}, true, 1, IsEmpty(),
         FailureSaid("File access denied.",
                     {"iTunesdb\" is a folder, where the database must be a file."}),
         -1},
        // Each refusal of the card's folders, with what it means under it.
        {"NoITunesFolder", [](const fs::path& card) { test::WriteFile(card / "song.mp3"); }, {},
         true, 1, IsEmpty(),
         FailureSaid("Invalid filename.", {"\nThe folder \"iTunes\" is missing in \""}), -1},
        {"FileWhereAFolderMustBe",
         [](const fs::path& card) {
             fs::create_directory(card / "iTunes");
             test::WriteFile(card / "iTunes" / "iTunes_Control");
             test::WriteFile(card / "song.mp3");
         },
         {}, true, 1, IsEmpty(),
         FailureSaid("Invalid filename.", {"\n\"iTunes_Control\" in \"", "\" is a file where"}),
         -1},
#ifndef _WIN32  // Linux only: a link to itself
        {"LoopOfLinks",
         [](const fs::path& card) {
             fs::create_directories(card / "iTunes" / "iTunes_Control");
             fs::create_symlink("iTunes", card / "iTunes" / "iTunes_Control" / "iTunes");
             test::WriteFile(card / "song.mp3");
         },
         {}, true, 1, IsEmpty(),
         FailureSaid("I/O error 1921.", {"\nThe path to the database goes round a loop of links"}),
         -1},
#endif
#ifndef _WIN32  // Linux only: a device behind a link
        // The link is replaced by the database, never written through.
        {"DatabaseWasALinkToAFullDevice",
         [](const fs::path& card) {
             CardWithSong(card);
             fs::create_symlink("/dev/full", test::DatabaseFileIn(card));
         },
         {}, true, 0, IsEmpty(), IsEmpty(), 3862},
#endif
        {"PressInAnotherFolder", CardWithSong, {"-C", "CARD"}, false, 0, IsEmpty(), IsEmpty(),
         3862},
        {"PressInAnotherFolderJoined", CardWithSong, {"-CCARD"}, false, 0, IsEmpty(), IsEmpty(),
         3862},
        {"FailureInAnotherFolder", songWithoutITunesControl, {"-C", "CARD"}, false, 1, IsEmpty(),
         kITunesControlMissing, -1},
        {"AnotherFolderMissing", CardWithSong, {"-C", "CARD/missing"}, false, 1, IsEmpty(),
         StartsWith("drumo-itunesdb-cli: "), -1},
        // FOLDER, a plain word, as the window takes it; after the -C options.
        {"PlainFolder", CardWithSong, {"CARD"}, false, 0, IsEmpty(), IsEmpty(), 3862},
        {"PlainFolderAfterDoubleDash", CardWithSong, {"--", "CARD"}, false, 0, IsEmpty(),
         IsEmpty(), 3862},
        {"PlainFolderBelowTheFolderOption", CardWithSong, {"-C", "CARD/iTunes", ".."}, false, 0,
         IsEmpty(), IsEmpty(), 3862},
        {"FailureInAPlainFolder", songWithoutITunesControl, {"CARD"}, false, 1, IsEmpty(),
         kITunesControlMissing, -1},
        FolderRefused("PlainFolderIsAFile", {"song.mp3"}, "song.mp3"),
        FolderRefused("PlainFolderIsADash", {"-"}, "-"),
        FolderRefused("OptionAfterDoubleDashIsAFolder", {"--", "-v"}, "-v"),
        // --verbose: the names taken, what was left out, the file written.
        {"Verbose", CardWithSong, {"--verbose"}, true, 0, VerboseOneSong(),
         IsEmpty(), 3862},
        {"VerboseGroupedWithFolder", CardWithSong, {"-vC", "CARD"}, false, 0,
         VerboseOneSong(), IsEmpty(), 3862},
        {"VerboseAfterPlainFolder", CardWithSong, {"CARD", "-v"}, false, 0, VerboseOneSong(),
         IsEmpty(), 3862},
        {"VerboseNoMusic", noMusic, {"-v"}, true, 0,
         testing::AllOf(StartsWith("left out: 0 names beyond 25\nwritten: "),
                        testing::EndsWith(std::string(kDatabaseTail) + ", 0 bytes\n")),
         kNoMusicNote, 0},
        {"VerboseFailure", songWithoutITunesControl, {"-v"}, true, 1,
         "1\tMPEG\tsong.mp3\nleft out: 0 names beyond 25\n", kITunesControlMissing, -1},
        // Names beyond ASCII are listed as UTF-8 on every system.
        {"VerboseUtf8Name",
         [](const fs::path& card) {
             test::MakeDatabaseFolders(card);
             test::WriteFile(card / test::NamePath(kPesnya));
         },
         {"-v"}, true, 0, StartsWith(std::string("1\tMPEG\t") + kPesnya + "\nleft out: 0"),
         IsEmpty(), 3874},
#ifndef _WIN32  // Linux only: names in another encoding than UTF-8
        {"VerboseMarksANameThatIsNotUtf8",
         [](const fs::path& card) {
             test::MakeDatabaseFolders(card);
             test::WriteFile(card / "caf\xe9.mp3");
         },
         {"-v"}, true, 0, StartsWith("1\tMPEG\tcaf\xe9.mp3 (not UTF-8)\nleft out: 0"), IsEmpty(),
         3862},
        // Each line of the list is one name: a newline or a tab in a name
        // is escaped.
        {"VerboseEscapesControlCharacters",
         [](const fs::path& card) {
             test::MakeDatabaseFolders(card);
             test::WriteFile(card / "two\nlines\t.mp3");
         },
         {"-v"}, true, 0, StartsWith("1\tMPEG\ttwo\\nlines\\t.mp3\nleft out: 0"), IsEmpty(),
         3874},  // 14 bytes, as Песня.mp3
#endif
        {"Help", CardWithSong, {"--help"}, true, 0,
         testing::AllOf(StartsWith("Usage: drumo-itunesdb-cli [OPTIONS] [FOLDER]\n"),
                        HasSubstr("-C DIR")),
         IsEmpty(), -1},
        {"HelpShort", CardWithSong, {"-h"}, true, 0, HasSubstr("-C DIR"), IsEmpty(), -1},
#ifdef _WIN32
        {"HelpAsWindowsCommandsAskIt", CardWithSong, {"/?"}, true, 0, HasSubstr("-C DIR"),
         IsEmpty(), -1},
#endif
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
        WrongUsage("SecondFolder", {".", "song.mp3"}, "unexpected argument 'song.mp3'"),
        WrongUsage("TagCharsetUnknown", {"--tags", "--tag-charset=koi8-r"},
                   "invalid value 'koi8-r' for '--tag-charset': auto, latin1 or cp1251"),
        WrongUsage("TagCharsetWithoutValue", {"--tag-charset"},
                   "option '--tag-charset' needs auto, latin1 or cp1251"),
        // A file without tags keeps the texts of a press without --tags.
        // Listed under "song", its name without ".mp3".
        {"TagsOfAnUntaggedSong", CardWithSong, {"--tags", "--tag-charset", "cp1251"}, true, 0,
         IsEmpty(), IsEmpty(), 3858},
        WrongUsage("SecondFolderAfterDoubleDash", {".", "--", "-v"}, "unexpected argument '-v'"),
    };
    // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Runs, Cli, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

#ifndef _WIN32  // Linux only: the process's file-size limit
// A file-size limit below the database's length refuses a write part-way;
// the press reports it and leaves an empty file rather than being killed.
TEST(CliFileSizeLimit, ReportsTheRefusedWriteAndKeepsTheOldDatabase)
{
    Folders folders;
    CardWithSong(folders.card.path);
    const fs::path database = test::DatabaseFileIn(folders.card.path);
    test::WriteFile(database, std::string(100, 'o'));

    const CliRun run = RunCli({}, folders.card.path, folders.logs.path, 1024);

    EXPECT_EQ(run.exitCode, 1) << "-1: killed by a signal";
    // The system's reason, EFBIG's, under the message.
    EXPECT_EQ(run.err,
              "drumo-itunesdb-cli: I/O error 223.\nThe system's reason: File too large.\n");
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_EQ(test::ReadFile(database), std::vector<std::uint8_t>(100, 'o'));
    EXPECT_EQ(test::DirectoryOrder(database.parent_path()), std::vector<std::string>{"iTunesdb"});
}

#endif

TEST(CliVersion, PrintsTheProgramVersion)
{
    Folders folders;
    const CliRun run = RunCli({"--version"}, folders.elsewhere.path, folders.logs.path);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, testing::AnyOf("drumo-itunesdb-cli 1.1.0\n", "1.1.0\n"));
}

// More names than the table takes: --verbose lists the 25 taken in table
// order, the MPEG names first, then counts the two left out and lists them
// in the order the folder gives them.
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
    ASSERT_EQ(lines.size(), 29u) << run.out;
    std::set<std::string> names;
    for (int k = 1; k <= 25; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k - 1)];
        if (k <= 24) {
            EXPECT_THAT(line, testing::AllOf(StartsWith(std::to_string(k) + "\tMPEG\tsong"),
                                             testing::EndsWith(".mp3")));
        } else {
            EXPECT_THAT(line, testing::AllOf(StartsWith(std::to_string(k) + "\tAAC\ttune"),
                                             testing::EndsWith(".m4a")));
        }
        names.insert(line.substr(line.rfind('\t') + 1));
    }
    EXPECT_EQ(names.size(), 25u) << "a name was listed twice";
    EXPECT_EQ(lines[25], "left out: 2 names beyond 25");
    // The AAC pass took its first name; the other two are left out.
    std::vector<std::string> aac;
    for (const std::string& name : test::DirectoryOrder(folders.card.path)) {
        if (name.starts_with("tune"))
            aac.push_back(name);
    }
    ASSERT_EQ(aac.size(), 3u);
    EXPECT_EQ(lines[24], "25\tAAC\t" + aac[0]);
    EXPECT_EQ(lines[26], "\t" + aac[1]);
    EXPECT_EQ(lines[27], "\t" + aac[2]);
    const fs::path database = test::DatabaseFileIn(folders.card.path);
    EXPECT_EQ(lines[28], "written: " + fs::canonical(database).string() + ", " +
                             std::to_string(fs::file_size(database)) + " bytes");
}

// With --tags, --verbose also names the files whose tags gave nothing, and
// the database lists the tagged one under its tag's title.
TEST(CliVerbose, NamesTheFilesWithoutReadableTags)
{
    Folders folders;
    test::MakeDatabaseFolders(folders.card.path);
    test::WriteFile(folders.card.path / "tagged.mp3",
                    test::MpegAudio() + test::Id3v1("A title", "", ""));
    test::WriteFile(folders.card.path / "untagged.mp3", test::MpegAudio());

    const CliRun run = RunCli({"--tags", "-v"}, folders.card.path, folders.logs.path);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    EXPECT_THAT(run.out, HasSubstr("left out: 0 names beyond 25\n"
                                   "no readable tags: 1 file\n"
                                   "\tuntagged.mp3\n"
                                   "from the file name: 1 file\n"
                                   "\tuntagged.mp3: title\n"
                                   "written: "));
    // Two tracks: "A title" (7 bytes) in place of the name "tagged.mp3" (10),
    // and "untagged" (8) in place of "untagged.mp3" (12).
    const fs::path database = test::DatabaseFileIn(folders.card.path);
    EXPECT_EQ(fs::file_size(database),
              104u + 188 + (524 + 20 - 3) + (524 + 24 - 4) + 2 * (1395 + 240));
}

// With --tags, --verbose names each field that a file's name gave, file by
// file; a file whose tags give its title and artist is not listed.
TEST(CliVerbose, SaysWhatCameFromTheFileNames)
{
    Folders folders;
    test::MakeDatabaseFolders(folders.card.path);
    test::WriteFile(folders.card.path / test::NamePath("01 Кино - Группа крови.mp3"),
                    test::MpegAudio());
    test::WriteFile(folders.card.path / "1-03 Song.mp3", test::MpegAudio());
    test::WriteFile(folders.card.path / "Artist - Tagged.mp3",
                    test::MpegAudio() + test::Id3v1("A title", "An artist", ""));

    const CliRun run = RunCli({"--tags", "-v"}, folders.card.path, folders.logs.path);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\nfrom the file name: 2 files\n"));
    EXPECT_THAT(run.out,
                HasSubstr("\n\t01 Кино - Группа крови.mp3: title, artist, track number\n"));
    EXPECT_THAT(run.out, HasSubstr("\n\t1-03 Song.mp3: title, track number, disc number\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("\tArtist - Tagged.mp3:")));
}

// A card folder named in any script is entered and pressed, on Windows
// whatever the code page; one that cannot be entered is named in the
// message as it was given.
TEST(CliFolderNames, AreEnteredInAnyScript)
{
    for (const std::string name : {"Моя карта", "歌のカード", "Café"}) {
        SCOPED_TRACE(name);
        Folders folders;
        const fs::path card = folders.card.path / test::NamePath(name);
        fs::create_directory(card);
        test::MakeDatabaseFolders(card);
        test::WriteFile(card / "song.mp3");
        const std::string given = (folders.card.path / "x").string();
        const std::string parent = given.substr(0, given.size() - 1);

        CliRun run = RunCli({parent + name, "-v"}, folders.elsewhere.path, folders.logs.path);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_THAT(run.err, IsEmpty());
        EXPECT_THAT(run.out,
                    HasSubstr("written: " + parent + name + kDatabaseTail + ", 3862 bytes\n"));
        ASSERT_TRUE(fs::is_regular_file(test::DatabaseFileIn(card)));
        EXPECT_EQ(fs::file_size(test::DatabaseFileIn(card)), 3862u);

        run = RunCli({parent + name + " 2"}, folders.elsewhere.path, folders.logs.path);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, StartsWith("drumo-itunesdb-cli: cannot change to folder \"" + parent +
                                        name + " 2\": "));
    }
}

// --check and --limit, a table of cards. --check: the database read back and held against the
// card's music files, the card left as it was (the database file's length
// is the one written before the run).
std::vector<CliCase> CheckCases()
{
    // A card whose database lists `names` (composed from the format's
    // tables) and which holds the music files `files`.
    const auto card = [](std::vector<std::string> names, std::vector<std::string> files) {
        return [names, files](const fs::path& root) {
            test::MakeDatabaseFolders(root);
            if (!names.empty()) {
                const test::Bytes image = test::ExpectedImage(names);
                test::WriteFile(test::DatabaseFileIn(root),
                                std::string(image.begin(), image.end()));
            }
            for (const std::string& file : files) {
                const fs::path path = root / test::NamePath(file);
                fs::create_directories(path.parent_path());
                test::WriteFile(path);
            }
        };
    };
    const auto length = [](std::vector<std::string> names) {
        return static_cast<long>(test::ExpectedImage(names).size());
    };
    // The line of track `number` for a file of the root, under the fixed
    // texts and the fixed length, 00 FE FE FE: 16,711,422 ms.
    const auto track = [](int number, const std::string& name, const std::string& found) {
        return std::to_string(number) + "\t" + name + "\tASD\tQEV Company prog\t278:31\t:" + name +
               "\t" + found + "\n";
    };
    const std::string kino = "\xd0\x9a\xd0\xb8\xd0\xbd\xd0\xbe";  // Кино
    const std::string prefix = "drumo-itunesdb-cli: ";
    // clang-format off
    return {
        {"Agrees", card({"song.mp3", "tune.m4a"}, {"song.mp3", "tune.m4a"}), {"--check"}, true, 0,
         track(1, "song.mp3", "present") + track(2, "tune.m4a", "present") +
             "not listed: 0 music files\n"
             "tracks: 2, files missing: 0, music files not listed: 0; the card agrees with its "
             "database\n",
         IsEmpty(), length({"song.mp3", "tune.m4a"})},
        {"AgreesInAnotherFolder", card({"song.mp3"}, {"song.mp3"}), {"--check", "CARD"}, false, 0,
         StartsWith(track(1, "song.mp3", "present")), IsEmpty(), length({"song.mp3"})},
        // A file gone since the press, and files added since, in the root
        // and in folders below it (a folder's files before its subfolders,
        // each in the natural order); the database's own folder is not
        // searched, nor is another writer's music in it.
        {"Differs",
         card({"gone.mp3", "song.mp3"},
              {"song.mp3", "10 b.mp3", "2 a.M4A", "notes.txt", kino + "/" + kino + ".mp3",
               kino + "/Sub/deep.mp3", "iTunes/iTunes_Control/Music/F00/ABCD.mp3"}),
         {"--check"}, true, 1,
         track(1, "gone.mp3", "missing") + track(2, "song.mp3", "present") +
             "not listed: 4 music files\n\t2 a.M4A\n\t10 b.mp3\n\t" + kino + "/" + kino +
             ".mp3\n\t" + kino +
             "/Sub/deep.mp3\n"
             "tracks: 2, files missing: 1, music files not listed: 4; the card differs from its "
             "database\n",
         IsEmpty(), length({"gone.mp3", "song.mp3"})},
        {"NoDatabase", card({}, {"song.mp3"}), {"--check"}, true, 3, IsEmpty(),
         testing::AllOf(StartsWith(prefix + "no database \""),
                        testing::EndsWith(std::string(kDatabaseTail) + "\"\n")),
         -1},
        {"EmptyDatabase",
         [](const fs::path& root) {
             CardWithSong(root);
             test::WriteFile(test::DatabaseFileIn(root));
         },
         {"--check"}, true, 3, IsEmpty(),
         testing::AllOf(StartsWith(prefix + "the database \""),
                        testing::EndsWith(std::string(kDatabaseTail) +
                                          "\" is not well formed: the file is empty (record - at "
                                          "offset 0)\n")),
         0},
        {"NotADatabase",
         [](const fs::path& root) {
             CardWithSong(root);
             test::WriteFile(test::DatabaseFileIn(root), "not a database");
         },
         {"--check"}, true, 3, IsEmpty(),
         testing::EndsWith("\" is not well formed: it starts with no database header (record "
                           "?ton at offset 0)\n"),
         14},
        // Cut short inside the first track's record.
        {"DatabaseCutShort",
         [card](const fs::path& root) {
             card({"song.mp3"}, {"song.mp3"})(root);
             fs::resize_file(test::DatabaseFileIn(root), 300);
         },
         {"--check"}, true, 3, IsEmpty(), HasSubstr("\" is not well formed: "), 300},
        // --limit: the names beyond it are told under -v.
        {"LimitLeavesOut",
         [](const fs::path& root) {
             CardWithSong(root);
             test::WriteFile(root / "tune.m4a");
             test::WriteFile(root / "more.m4a");
         },
         {"-v", "--limit=1"}, true, 0,
         testing::AllOf(StartsWith("1\tMPEG\tsong.mp3\nleft out: 2 names beyond 1\n\t"),
                        HasSubstr("\tmore.m4a\n"), HasSubstr("\ttune.m4a\n"),
                        testing::EndsWith(std::string(kDatabaseTail) + ", 3862 bytes\n")),
         IsEmpty(), 3862},
        // --order=name: all names together, by their numbers' values.
        {"OrderByName",
         [](const fs::path& root) {
             test::MakeDatabaseFolders(root);
             for (const char* name : {"10 b.mp3", "2 a.m4a", "1 c.mp3"})
                 test::WriteFile(root / name);
         },
         {"-v", "--order=name", "--limit=2"}, true, 0,
         StartsWith("1\tMPEG\t1 c.mp3\n2\tAAC\t2 a.m4a\nleft out: 1 name beyond 2\n\t10 b.mp3\n"),
         IsEmpty(), static_cast<long>(test::ExpectedImage(std::vector<std::string>{"1 c.mp3", "2 a.m4a"}).size())},
        {"CheckWithAnotherOption", CardWithSong, {"--check", "--frob"}, true, 2, IsEmpty(),
         prefix + "unknown option '--frob'\nTry 'drumo-itunesdb-cli --help'.\n", -1},
    };
    // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Check, Cli, testing::ValuesIn(CheckCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// Our texts in the language of the run's locale (DRUMO_TEST_LANGUAGE, "en"
// or "ru", set with LANG by the CTest runs cli_language_*): on Linux through
// gettext, on Windows (Wine takes the UI language from LANG) from the
// program's string tables. The failure texts of the phone's tool and the
// database written stay the same in every language.
struct LanguageCase {
    const char* label;
    std::function<void(const fs::path& card)> prepare;
    std::vector<std::string> args;
    int exitCode;
    testing::Matcher<std::string> outEn, errEn, outRu, errRu;
    long databaseLength;                           // -1: none may exist
    std::vector<test::ExpectedTrack> tracks = {};  // when given, the database composed of them
};

void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.label;
}

class CliLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(CliLanguage, OurTextsFollowTheLocale)
{
    const char* language = std::getenv("DRUMO_TEST_LANGUAGE");
    if (language == nullptr)
        GTEST_SKIP() << "run without DRUMO_TEST_LANGUAGE";
    const bool russian = std::string(language) == "ru";
    const LanguageCase& c = GetParam();
    Folders folders;
    c.prepare(folders.card.path);

    const CliRun run = RunCli(c.args, folders.card.path, folders.logs.path);

    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out, russian ? c.outRu : c.outEn);
    EXPECT_THAT(run.err, russian ? c.errRu : c.errEn);
    if (ExpectDatabase(folders.card.path, c.databaseLength) && !c.tracks.empty()) {
        const std::string bytes = ReadText(test::DatabaseFileIn(folders.card.path));
        EXPECT_TRUE(test::SameBytes(test::Bytes(bytes.begin(), bytes.end()),
                                    test::ExpectedImage(c.tracks)));
    }
}

std::vector<LanguageCase> LanguageCases()
{
    const auto noMusic = [](const fs::path& card) { test::MakeDatabaseFolders(card); };
    const auto songWithoutITunesControl = [](const fs::path& card) {
        fs::create_directory(card / "iTunes");
        test::WriteFile(card / "song.mp3");
    };
    // Names in both scripts and cases: the scan's case-blind match of the
    // extensions is ASCII's in every locale (ПЕСНЯ.МР3, in Cyrillic letters,
    // is no MP3), and the database is the same.
    const auto mixedNames = [](const fs::path& card) {
        test::MakeDatabaseFolders(card);
        for (const char* name : {"ПЕСНЯ.mP3", "Песня.M4A", "ПЕСНЯ.МР3", "notes.txt"})
            test::WriteFile(card / test::NamePath(name));
    };
    // A database of song.mp3 and gone.mp3 on a card of song.mp3 and new.mp3.
    const test::Bytes checkedImage =
        test::ExpectedImage(std::vector<std::string>{"song.mp3", "gone.mp3"});
    const auto checkedCard = [checkedImage](const fs::path& card) {
        test::MakeDatabaseFolders(card);
        test::WriteFile(test::DatabaseFileIn(card),
                        std::string(checkedImage.begin(), checkedImage.end()));
        test::WriteFile(card / "song.mp3");
        test::WriteFile(card / "new.mp3");
    };
    const long checkedLength = static_cast<long>(checkedImage.size());
    const std::string prefix = "drumo-itunesdb-cli: ";
    // clang-format off
    return {
        {"Help", CardWithSong, {"--help"}, 0,
         StartsWith("Usage: drumo-itunesdb-cli [OPTIONS] [FOLDER]\n"), IsEmpty(),
         testing::AllOf(StartsWith("Использование: drumo-itunesdb-cli [ПАРАМЕТРЫ] [ПАПКА]\n"),
                        HasSubstr("Код выхода: 0 — записано, 1 — ошибка, 2 — неверный вызов.\n")),
         IsEmpty(), -1},
#ifndef _WIN32  // Linux only: a name holding ":"
        // With --subfolders -v tells what it passed over, and why.
        {"SubfoldersPassedOver",
         [](const fs::path& card) {
             test::MakeDatabaseFolders(card);
             fs::create_directory(card / test::NamePath("Кино"));
             test::WriteFile(card / test::NamePath("Кино/Группа крови.mp3"));
             test::WriteFile(card / test::NamePath("Кино/a:b.mp3"));
         },
         {"-v", "--subfolders"}, 0,
         StartsWith("1\tMPEG\tКино/Группа крови.mp3\nleft out: 0 names beyond 25\n"
                    "passed over: 1 entry\n\tКино/a:b.mp3: its name holds \":\"\nwritten: "),
         IsEmpty(),
         StartsWith("1\tMPEG\tКино/Группа крови.mp3\nпропущено: 0 имён сверх 25\n"
                    "не взято: 1 имя\n\tКино/a:b.mp3: в имени есть «:»\n"),
         IsEmpty(), 3909},
#endif
        {"UnknownOption", CardWithSong, {"--frob"}, 2, IsEmpty(),
         prefix + "unknown option '--frob'\nTry 'drumo-itunesdb-cli --help'.\n", IsEmpty(),
         prefix + "неизвестный параметр «--frob»\nСправка: «drumo-itunesdb-cli --help».\n", -1},
        {"NoMusicNote", noMusic, {}, 0, IsEmpty(),
         prefix + "no .mp3 or .m4a file found; the database is now empty\n", IsEmpty(),
         prefix + "не найдено ни одного файла .mp3 или .m4a; база данных теперь пуста\n", 0},
        // The system's own reason follows the language as well.
        {"FolderRefused", CardWithSong, {"missing"}, 1, IsEmpty(),
         StartsWith(prefix + "cannot change to folder \"missing\": "), IsEmpty(),
#ifdef _WIN32
         // Wine's reason, in Cyrillic letters past the quoted name.
         testing::AllOf(StartsWith(prefix + "не удаётся перейти в папку «missing»: "),
                        testing::Truly([](const std::string& err) {
                            return err.find_first_of("\xd0\xd1", err.find("»:")) !=
                                   std::string::npos;
                        })),
#else
         prefix + "не удаётся перейти в папку «missing»: Нет такого файла или каталога.\n",
#endif
         -1},
        // -v's labels, with the plural forms the numbers take.
        {"Verbose", CardWithSong, {"-v"}, 0, VerboseOneSong(), IsEmpty(),
         testing::AllOf(StartsWith("1\tMPEG\tsong.mp3\nпропущено: 0 имён сверх 25\nзаписано: "),
                        testing::EndsWith(std::string(kDatabaseTail) + ", 3862 байта\n")),
         IsEmpty(), 3862},
        {"VerboseNoTags", CardWithSong, {"-v", "--tags"}, 0,
         HasSubstr("\nno readable tags: 1 file\n\tsong.mp3\n"), IsEmpty(),
         HasSubstr("\nбез читаемых тегов: 1 файл\n\tsong.mp3\n"), IsEmpty(), 3858},
        // What the phone's tool has always said stays as it was; what it
        // means on the card follows under it in the user's language.
        {"FailureTextStays", songWithoutITunesControl, {}, 1, IsEmpty(),
         FailureSaid("Invalid filename.", {"\nThe folder \"iTunes_Control\" is missing in \""}),
         IsEmpty(),
         FailureSaid("Invalid filename.", {"\nВ «", "» нет папки «iTunes_Control». База "
                                                  "записывается в iTunes"}),
         -1},
        {"FolderAtTheDatabaseName",
         [](const fs::path& card) {
             CardWithSong(card);
             fs::create_directory(test::DatabaseFileIn(card));
         },
         {}, 1, IsEmpty(),
         FailureSaid("File access denied.", {"iTunesdb\" is a folder, where the database"}),
         IsEmpty(),
         FailureSaid("File access denied.", {"iTunesdb» — папка, а на этом месте должен быть "
                                             "файл базы."}),
         -1},
        // --check's words and its summary; the track's texts stay the database's.
        {"Check", checkedCard, {"--check"}, 1,
         "1\tsong.mp3\tASD\tQEV Company prog\t278:31\t:song.mp3\tpresent\n"
         "2\tgone.mp3\tASD\tQEV Company prog\t278:31\t:gone.mp3\tmissing\n"
         "not listed: 1 music file\n\tnew.mp3\n"
         "tracks: 2, files missing: 1, music files not listed: 1; the card differs from its "
         "database\n",
         IsEmpty(),
         "1\tsong.mp3\tASD\tQEV Company prog\t278:31\t:song.mp3\tесть\n"
         "2\tgone.mp3\tASD\tQEV Company prog\t278:31\t:gone.mp3\tнет файла\n"
         "не в базе: 1 музыкальный файл\n\tnew.mp3\n"
         "дорожек: 2, нет файлов: 1, музыкальных файлов не в базе: 1; карта расходится со своей "
         "базой данных\n",
         IsEmpty(), checkedLength},
        {"CheckNoDatabase", noMusic, {"--check"}, 3, IsEmpty(),
         StartsWith(prefix + "no database \""), IsEmpty(), StartsWith(prefix + "нет базы данных «"),
         -1},
        {"SameDatabase", mixedNames, {}, 0, IsEmpty(), IsEmpty(), IsEmpty(), IsEmpty(), 4665,
         {{"ПЕСНЯ.mP3", test::Kind::Mpeg}, {"Песня.M4A", test::Kind::Aac}}},
    };
    // clang-format on
}

INSTANTIATE_TEST_SUITE_P(Runs, CliLanguage, testing::ValuesIn(LanguageCases()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace drumo
