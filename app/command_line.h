// The command lines of both programs, the command-line press
// drumo-itunesdb-cli and the window drumo-itunesdb: one table of their
// options, read in one grammar (GNU's), and their --help and usage errors
// made from that table, in the user's language.
#pragma once

#include "output/press.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {

// The two programs, as the bits of OptionDescription::programs.
enum Program : unsigned { kCommandLineProgram = 1, kWindowProgram = 2 };

// The systems, as the bits of OptionDescription::systems.
enum System : unsigned { kPosix = 1, kWin32 = 2 };

// The system this build is for (app/posix/ or app/win32/).
extern const System kThisSystem;

// The word that asks for help besides -h and --help in this system's own
// commands: "/?" on Windows, none (nullptr) elsewhere. No folder has that
// name.
extern const char* const kSystemHelpWord;

enum class OptionId {
    Directory,
    Choose,
    Check,
    Limit,
    Order,
    Subfolders,
    Tags,
    TagCharset,
    Verbose,
    Help,
    Version
};

// One option of the table. Its texts are English, looked up in the
// catalogue where they are shown.
struct OptionDescription {
    OptionId id;
    char shortName;          // -x; '\0': none
    const char* longName;    // --name, without the dashes; nullptr: none
    const char* argument;    // how --help names its value; nullptr: it takes none
    unsigned programs;       // the Program bits of the programs that take it
    unsigned systems;        // the System bits of the systems where they take it
    const char* help;        // what it does, as --help says it
    const char* noArgument;  // the usage error when its value is missing
};

// Every option of both programs, in the order --help lists them.
std::span<const OptionDescription> Options();

// Whether `program` takes `option` on this system.
bool Takes(Program program, const OptionDescription& option);

// What a command line asks for. The first word of help, of the version or
// in error decides, in the order given.
struct CommandLine {
    enum class Action { Start, Help, Version, WrongUsage } action = Action::Start;
    std::vector<std::string> directories;  // -C, in the order given
    std::string folder;                    // FOLDER, when folderGiven
    bool folderGiven = false;
    bool choose = false;
    bool check = false;  // --check: read the card's database, write nothing
    bool verbose = false;
    PressOptions press;
    std::string error;  // the usage error, for WrongUsage
};

// Reads `words` (the command line after the program's name) as GNU tools
// do: short options may be grouped ("-vC DIR"), an option's value is the
// rest of its word ("-CDIR", "--name=VALUE") or the next word, "--" ends
// the options, and one plain word, before or after the options, is the
// FOLDER. An option that `program` does not take is unknown to it.
CommandLine ReadCommandLine(Program program, const std::vector<std::string>& words);

// The program's name, as it calls itself in its messages.
std::string_view ProgramName(Program program);

// "NAME VERSION", as --version tells it.
std::string VersionText(Program program);

// --help for a console: the usage, what the program does and its options
// in two columns, each line ending in a newline.
std::string HelpText(Program program);

// --help for a message box, whose font is proportional: each option on a
// line of its own and what it does indented below it.
std::string HelpBoxText(Program program);

// The answers that a console gives before anything else: --help and
// --version on standard output, a usage error on standard error with the
// hint to --help. Returns the exit code when the program is to
// end now (0 after help and the version, 2 after a wrong command line).
std::optional<int> AnswerOnConsole(Program program, const CommandLine& line);

// The command line's words after the program's name: on Windows read from
// the UTF-16 command line as UTF-8, so that every letter of a folder's name
// arrives whatever the code page; elsewhere argv's bytes as they are.
std::vector<std::string> CommandLineWords(int argc, char* argv[]);

}  // namespace drumo
