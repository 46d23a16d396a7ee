// Both programs' command lines read from the one table: what each command
// line asks for, program by program; the --help made from the table; the
// usage errors.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace drumo {
namespace {

using Action = CommandLine::Action;
using testing::HasSubstr;
using testing::Not;

// The programs are bit flags, so a case can name one or both in a single number. The test takes a
// bit out again with &, and a case marked with both runs twice, once per program.
constexpr unsigned kBoth = kCommandLineProgram | kWindowProgram;
// The systems are bit flags too. Since this value is the default for a case, a case that names no
// system is kept wherever the tests are built.
constexpr unsigned kEverywhere = kPosix | kWin32;

// A command line and what it asks of the programs in `programs` on the
// systems in `systems`.
struct ReadCase {
    // The label serves twice: as the last part of the test's name and as the printed form of the
    // case. GoogleTest wants such names unique within the suite and made of letters and digits, so
    // a new case needs a label of its own without spaces or dashes.
    const char* label;
    unsigned programs;
    std::vector<std::string> words;
    Action action = Action::Start;
    // Compared for every action, not just wrong usage: the empty default demands that a command
    // line read without trouble leaves no message behind. The text has to match to the letter,
    // quotes included.
    std::string error = {};  // for Action::WrongUsage
    // The values of -C in the order given, neither joined nor resolved. The words -C a .. -Cb give
    // a and b here, while the word between them becomes the folder. The word after -C is taken as
    // it stands, so -C -v gives the directory -v and leaves verbose off.
    std::vector<std::string> directories = {};
    // No value means that no folder was named, which differs from a folder named by an empty word.
    // The first expects folderGiven to be false, the second expects it to be true, and both expect
    // an empty folder string.
    std::optional<std::string> folder = {};
    bool choose = false;
    bool check = false;
    bool verbose = false;
    bool tags = false;
    // Like the defaults around it, this is what a command line must give when it doesn't mention
    // the option. TheLastTagCharsetHolds leans on it: latin1 followed by auto has to end at this
    // value again.
    TagCharset charset = TagCharset::Auto;
    // LimitLeadingZeros also leans on its default. It passes --limit=025 and names no limit of its
    // own, so it holds only while 025 reads as the same number as MaxMusicFiles. A change of that
    // constant needs a look at that case.
    int limit = MaxMusicFiles;
    ScanOrder order = ScanOrder::Folder;
    // Stands last because designated initializers must follow the order of declaration, and Wrong
    // and Answer set it after the other fields. Moving a field up or down can stop the table from
    // compiling.
    unsigned systems = kEverywhere;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.label;
}

// Empty, as there is no state to set up: the fixture just carries the case that GetParam returns.
class ReadCommandLineTest : public testing::TestWithParam<ReadCase> {};

// Reads the words of one case once for each program in its mask and compares the result field by
// field. The checks are EXPECT, so one wrong field doesn't hide the others or the second program.
TEST_P(ReadCommandLineTest, AsksWhatTheWordsSay)
{
    const ReadCase& c = GetParam();
    for (const Program program : {kCommandLineProgram, kWindowProgram}) {
        if ((c.programs & program) == 0)
            continue;
        // One case can run for two programs under one test name, so the trace adds to a failure
        // which of them was being read.
        SCOPED_TRACE(ProgramName(program));
        // The words are the arguments alone, without the program's own name in front: the single
        // word card is expected as the folder.
        const CommandLine line = ReadCommandLine(program, c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, c.error);
        // After help, version or wrong usage the remaining fields are left uncompared, so nothing
        // here fixes what they hold. For -V one two, for example, the action and the empty error
        // are all that counts.
        if (c.action != Action::Start)
            continue;
        EXPECT_EQ(line.directories, c.directories);
        // Checked together with the folder string, which alone could not tell an empty word from
        // no word at all.
        EXPECT_EQ(line.folderGiven, c.folder.has_value());
        EXPECT_EQ(line.folder, c.folder.value_or(""));
        EXPECT_EQ(line.choose, c.choose);
        EXPECT_EQ(line.check, c.check);
        EXPECT_EQ(line.verbose, c.verbose);
        EXPECT_EQ(line.press.tags, c.tags);
        EXPECT_EQ(line.press.tagCharset, c.charset);
        // The table tries both edges: 1 and 255 are accepted, 0 and 256 refused. It also refuses
        // 4294967297, which is 2 to the power 32 plus 1 and would turn into a valid 1 if it were
        // cut to 32 bits.
        EXPECT_EQ(line.press.limit, c.limit);
        EXPECT_EQ(line.press.order, c.order);
    }
}

// Builds a case that must end in wrong usage with exactly this message. The fields not named here
// keep their defaults, which does no harm because the test stops after the action and the error.
ReadCase Wrong(const char* label, unsigned programs, std::vector<std::string> words,
               std::string error, unsigned systems = kEverywhere)
{
    // clang-format off
    return {.label = label, .programs = programs, .words = std::move(words),
            .action = Action::WrongUsage, .error = std::move(error), .systems = systems};
    // clang-format on
}

// Builds a case for help or version. It sets no error, so the test also demands an empty message;
// that is how HelpBeforeAnError shows that reading ends at --help, before the unknown --frob is
// reached.
ReadCase Answer(const char* label, unsigned programs, std::vector<std::string> words, Action action,
                unsigned systems = kEverywhere)
{
    // clang-format off
    return {.label = label, .programs = programs, .words = std::move(words), .action = action,
            .systems = systems};
    // clang-format on
}

// The table's cases for the system the tests run on: a command line of
// another system is not listed here at all.
std::vector<ReadCase> ThisSystemsCases(std::vector<ReadCase> cases)
{
    // Filtering comes before the values reach GoogleTest, which allows opposite expectations in
    // one table: the word /? is a folder in a case for kPosix and asks for help in a case for
    // kWin32, and a build keeps the one whose bit is in kThisSystem.
    std::erase_if(cases, [](const ReadCase& c) { return (c.systems & kThisSystem) == 0; });
    return cases;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ReadCommandLineTest,
    testing::ValuesIn(ThisSystemsCases({
        ReadCase{.label = "Nothing", .programs = kBoth, .words = {}},
        ReadCase{.label = "Folder", .programs = kBoth, .words = {"card"}, .folder = "card"},
        ReadCase{.label = "EmptyWordIsAFolder", .programs = kBoth, .words = {""}, .folder = ""},
        ReadCase{.label = "DashIsAFolder", .programs = kBoth, .words = {"-"}, .folder = "-"},
        ReadCase{.label = "FolderAfterDoubleDash", .programs = kBoth, .words = {"--", "-v"},
                 .folder = "-v"},
        ReadCase{.label = "OptionsAfterTheFolder", .programs = kBoth,
                 .words = {"card", "--tags", "--tag-charset", "cp1251"}, .folder = "card",
                 .tags = true, .charset = TagCharset::Cp1251},
        ReadCase{.label = "TagCharsetJoined", .programs = kBoth,
                 .words = {"--tag-charset=latin1"}, .charset = TagCharset::Latin1},
        ReadCase{.label = "TheLastTagCharsetHolds", .programs = kBoth,
                 .words = {"--tag-charset=latin1", "--tag-charset", "auto"}},
        ReadCase{.label = "Limit", .programs = kBoth, .words = {"--limit=100"}, .limit = 100},
        ReadCase{.label = "LimitNextWord", .programs = kBoth, .words = {"--limit", "1"},
                 .limit = 1},
        ReadCase{.label = "LimitHighest", .programs = kBoth, .words = {"--limit=255", "card"},
                 .folder = "card", .limit = 255},
        ReadCase{.label = "OrderName", .programs = kBoth, .words = {"--order=name"},
                 .order = ScanOrder::Name},
        ReadCase{.label = "OrderTagsNextWord", .programs = kBoth, .words = {"--order", "tags"},
                 .order = ScanOrder::Tags},
        ReadCase{.label = "TheLastOrderHolds", .programs = kBoth,
                 .words = {"--order=tags", "--order=folder"}},
        ReadCase{.label = "LimitLeadingZeros", .programs = kBoth, .words = {"--limit=025"}},
        // The command line's own: -C, each relative to the one before, and -v.
        ReadCase{.label = "Directory", .programs = kCommandLineProgram, .words = {"-C", "card"},
                 .directories = {"card"}},
        ReadCase{.label = "DirectoryJoined", .programs = kCommandLineProgram, .words = {"-Ccard"},
                 .directories = {"card"}},
        ReadCase{.label = "DirectoriesThenFolder", .programs = kCommandLineProgram,
                 .words = {"-C", "a", "..", "-Cb"}, .directories = {"a", "b"}, .folder = ".."},
        ReadCase{.label = "VerboseGroupedWithDirectory", .programs = kCommandLineProgram,
                 .words = {"-vC", "card"}, .directories = {"card"}, .verbose = true},
        ReadCase{.label = "VerboseLong", .programs = kCommandLineProgram, .words = {"--verbose"},
                 .verbose = true},
        ReadCase{.label = "CheckInAFolder", .programs = kCommandLineProgram,
                 .words = {"-C", "media", "--check", "card"}, .directories = {"media"},
                 .folder = "card", .check = true},
        ReadCase{.label = "DirectoryTakesADashWord", .programs = kCommandLineProgram,
                 .words = {"-C", "-v"}, .directories = {"-v"}},
        // The window's own: the folder dialog of the Linux window.
        ReadCase{.label = "Choose", .programs = kWindowProgram, .words = {"--choose", "card"},
                 .folder = "card", .choose = true, .systems = kPosix},
        Answer("Help", kBoth, {"--help"}, Action::Help),
        Answer("HelpShort", kBoth, {"-h"}, Action::Help),
        Answer("HelpInAGroup", kCommandLineProgram, {"-vh"}, Action::Help),
        Answer("HelpAsWindowsCommandsAskIt", kBoth, {"card", "/?"}, Action::Help, kWin32),
        Answer("Version", kBoth, {"--version"}, Action::Version),
        Answer("VersionShort", kBoth, {"-V"}, Action::Version),
        Answer("HelpBeforeAnError", kBoth, {"--help", "--frob"}, Action::Help),
        Answer("VersionBeforeTwoFolders", kBoth, {"-V", "one", "two"}, Action::Version),
        ReadCase{.label = "SlashQuestionIsAFolderOnLinux", .programs = kBoth, .words = {"/?"},
                 .folder = "/?", .systems = kPosix},
        Wrong("UnknownOption", kBoth, {"--frobnicate"}, "unknown option '--frobnicate'"),
        Wrong("UnknownShortOption", kBoth, {"-x"}, "unknown option '-x'"),
        Wrong("UnknownOptionInAGroup", kCommandLineProgram, {"-vq"}, "unknown option '-q'"),
        Wrong("UnknownOptionAfterAFolder", kBoth, {"card", "--frob=1"},
              "unknown option '--frob=1'"),
        Wrong("ErrorBeforeHelp", kBoth, {"--frobnicate", "--help"},
              "unknown option '--frobnicate'"),
        Wrong("ValueForHelp", kBoth, {"--help=all"}, "unknown option '--help=all'"),
        Wrong("ValueForTags", kBoth, {"--tags=yes"}, "unknown option '--tags=yes'"),
        Wrong("AbbreviatedOption", kBoth, {"--tag"}, "unknown option '--tag'"),
        Wrong("SingleDashLongName", kBoth, {"-tags"}, "unknown option '-t'"),
        Wrong("DirectoryWithoutFolder", kCommandLineProgram, {"-C"}, "option '-C' needs a folder"),
        Wrong("VerboseThenDirectoryWithoutFolder", kCommandLineProgram, {"-vC"},
              "option '-C' needs a folder"),
        Wrong("SecondFolder", kBoth, {".", "song.mp3"}, "unexpected argument 'song.mp3'"),
        Wrong("SecondFolderAfterDoubleDash", kBoth, {"one", "--", "-two"},
              "unexpected argument '-two'"),
        Wrong("HelpAfterDoubleDash", kBoth, {"card", "--", "--help"},
              "unexpected argument '--help'"),
        Wrong("TagCharsetUnknown", kBoth, {"--tags", "--tag-charset=koi8-r"},
              "invalid value 'koi8-r' for '--tag-charset': auto, latin1 or cp1251"),
        Wrong("TagCharsetUnknownNextWord", kBoth, {"--tag-charset", "utf8"},
              "invalid value 'utf8' for '--tag-charset': auto, latin1 or cp1251"),
        Wrong("TagCharsetEmpty", kBoth, {"--tag-charset="},
              "invalid value '' for '--tag-charset': auto, latin1 or cp1251"),
        Wrong("TagCharsetWithoutValue", kBoth, {"card", "--tag-charset"},
              "option '--tag-charset' needs auto, latin1 or cp1251"),
        Wrong("OrderUnknown", kBoth, {"--order=date"},
              "invalid value 'date' for '--order': folder, name or tags"),
        Wrong("OrderCaseMatters", kBoth, {"--order=Name"},
              "invalid value 'Name' for '--order': folder, name or tags"),
        Wrong("OrderWithoutValue", kBoth, {"--order"}, "option '--order' needs folder, name or tags"),
        Wrong("LimitZero", kBoth, {"--limit=0"},
              "invalid value '0' for '--limit': a number from 1 to 255"),
        Wrong("LimitTooHigh", kBoth, {"--limit=256"},
              "invalid value '256' for '--limit': a number from 1 to 255"),
        Wrong("LimitFarTooHigh", kBoth, {"--limit", "4294967297"},
              "invalid value '4294967297' for '--limit': a number from 1 to 255"),
        Wrong("LimitSigned", kBoth, {"--limit=+5"},
              "invalid value '+5' for '--limit': a number from 1 to 255"),
        Wrong("LimitNotANumber", kBoth, {"--limit=many"},
              "invalid value 'many' for '--limit': a number from 1 to 255"),
        Wrong("LimitEmpty", kBoth, {"--limit="},
              "invalid value '' for '--limit': a number from 1 to 255"),
        Wrong("LimitWithoutValue", kBoth, {"--limit"},
              "option '--limit' needs a number from 1 to 255"),
        // An option of one program is unknown to the other.
        Wrong("WindowTakesNoVerbose", kWindowProgram, {"-v"}, "unknown option '-v'"),
        Wrong("WindowTakesNoVerboseLong", kWindowProgram, {"--verbose"},
              "unknown option '--verbose'"),
        Wrong("WindowTakesNoDirectory", kWindowProgram, {"-C", "card"}, "unknown option '-C'"),
        Wrong("WindowTakesNoCheck", kWindowProgram, {"--check"}, "unknown option '--check'"),
        Wrong("ValueForCheck", kCommandLineProgram, {"--check=yes"},
              "unknown option '--check=yes'"),
        Wrong("CommandLineTakesNoChoose", kCommandLineProgram, {"--choose"},
              "unknown option '--choose'"),
        Wrong("WindowsWindowTakesNoChoose", kWindowProgram, {"--choose"},
              "unknown option '--choose'", kWin32),
    })),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// Every option of the table, in --help of each program that takes it and
// of no other, with its help line; the usage first.
TEST(Help, ListsTheOptionsOfEachProgram)
{
    for (const Program program : {kCommandLineProgram, kWindowProgram}) {
        SCOPED_TRACE(ProgramName(program));
        const std::string help = HelpText(program);
        const std::string box = HelpBoxText(program);
        const std::string usage =
            "Usage: " + std::string(ProgramName(program)) + " [OPTIONS] [FOLDER]\n";
        // substr cuts at the end of a shorter text instead of throwing, so a help text that is too
        // short fails the comparison in the ordinary way.
        EXPECT_EQ(help.substr(0, usage.size()), usage);
        EXPECT_EQ(box.substr(0, usage.size()), usage);
        for (const OptionDescription& option : Options()) {
            std::string name = option.longName != nullptr ? std::string("--") + option.longName
                                                          : std::string("-") + option.shortName;
            // The help line is broken into lines at spaces: its first words.
            const std::string helpStart = std::string(option.help).substr(0, 20);
            if (Takes(program, option)) {
                EXPECT_THAT(help, HasSubstr(name));
                // Just the first twenty characters are sought, because the console text wraps its
                // help lines: a longer piece could have a line break and indent in the middle and
                // would not be found.
                EXPECT_THAT(help, HasSubstr(helpStart));
                // An option with a value must show it in the box: --tag-charset is sought as
                // --tag-charset= and -C as -C with a space after it.
                if (option.argument != nullptr)
                    name += option.longName != nullptr ? '=' : ' ';
                EXPECT_THAT(box, HasSubstr(name));
                // Sought whole, unlike in the console text, so HelpBoxText has to leave the help
                // line unbroken.
                EXPECT_THAT(box, HasSubstr(option.help));
            } else {
                // Absence is judged by the help line and not by the name. An option of one program
                // therefore must not begin its help with the same twenty characters as an option
                // of the other, or this check fails.
                EXPECT_THAT(help, Not(HasSubstr(helpStart)));
                EXPECT_THAT(box, Not(HasSubstr(option.help)));
            }
        }
    }
}

// The console's help within 72 characters, in two columns: each option's
// help line starts in the 18th, under its names or after them.
TEST(Help, FitsItsColumns)
{
    for (const Program program : {kCommandLineProgram, kWindowProgram}) {
        const std::string help = HelpText(program);
        // The loop below measures lines that end in a newline, so an unfinished last line would go
        // unmeasured without this check.
        ASSERT_EQ(help.back(), '\n');
        std::size_t start = 0;
        // The condition both finds the end of the line and stops the loop. For ab, newline, cd,
        // newline the pairs of start and end are 0 and 2, then 3 and 5; from 6 nothing is found.
        for (std::size_t end; (end = help.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = help.substr(start, end - start);
            // size counts bytes, so a character outside ASCII would count as more than one column.
            EXPECT_LE(line.size(), 72u) << line;
        }
    }
    // Two spaces, the 13 characters of the names and two more spaces make 17, so the help starts
    // in the 18th column. The first line is 68 wide; the next word, with its space, would make it
    // 75, hence the break.
    EXPECT_THAT(HelpText(kCommandLineProgram),
                HasSubstr(
                    "\n  -v, --verbose  list the names taken, the names left out beyond the\n"
                    "                 limit, with --tags the files without readable tags and\n"
                    "                 what came from file names, and the file written\n"));
    EXPECT_THAT(HelpText(kCommandLineProgram),
                HasSubstr("\n  -C DIR         change to DIR first; FOLDER is taken from there\n"));
    // The names take 38 columns, past the start of the help, so the help moves to a line of its
    // own. The six spaces in front are the width of the indent plus a short name with its comma
    // and space, which keeps the long names aligned.
    EXPECT_THAT(HelpText(kCommandLineProgram),
                HasSubstr("\n      --tag-charset=auto|latin1|cp1251\n                 how 8-bit"));
    EXPECT_THAT(HelpText(kCommandLineProgram),
                testing::EndsWith("\nExit status: 0 written, 1 failed, 2 wrong usage.\n"));
}

TEST(Version, NamesTheProgram)
{
    // The whole text is compared, with no newline at its end. The number is written out here, so a
    // new version of the programs has to change both expectations.
    EXPECT_EQ(VersionText(kCommandLineProgram), "drumo-itunesdb-cli 1.1.0");
    EXPECT_EQ(VersionText(kWindowProgram), "drumo-itunesdb 1.1.0");
}

}  // namespace
}  // namespace drumo
