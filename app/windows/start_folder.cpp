// The Windows program's command line: [--tags] [--tag-charset=CHARSET]
// [FOLDER], -h/--help//? and -V/--version. A folder dropped on the program
// or on its shortcut, named in a shortcut's target or typed after its name
// becomes the current folder before the window shows, so that every press
// works there; without one the program works in the folder it was started
// in, the card's root. The words come from the UTF-16 command line as UTF-8
// (CommandLineWords), so a folder named in any letters is entered and shown.
// The program has no console: help, its version and a wrong command line
// are answered in boxes captioned with the application's title.
#include "app/start_folder.h"

#include "app/console_text.h"
#include "app/messages.h"
#include "platform/window/window.h"
#include "tags/text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kProgram[] = "drumo-itunesdb";

// What the command line asks for: its first word of help, of the version or
// in error decides, as on the command-line program; else a start with the
// press options and the FOLDER.
struct CommandLine {
    enum class Action { Start, Help, Version, WrongUsage } action = Action::Start;
    std::string folder;
    drumo::PressOptions press;
    std::string error;  // for WrongUsage
};

CommandLine WrongUsage(std::string error)
{
    CommandLine line;
    line.action = CommandLine::Action::WrongUsage;
    line.error = std::move(error);
    return line;
}

CommandLine ReadCommandLine()
{
    CommandLine line;
    const std::vector<std::string> words = drumo::CommandLineWords(0, nullptr);
    const std::string_view charsetOption = "--tag-charset";
    bool optionsEnded = false;
    bool folderGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (!optionsEnded && (word == "-h" || word == "--help" || word == "/?")) {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (!optionsEnded && (word == "-V" || word == "--version")) {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            if (folderGiven)
                return WrongUsage(drumo::Substitute(drumo::Translated("unexpected argument '%1'"),
                                                    {word}));
            line.folder = word;
            folderGiven = true;
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--tags") {
            line.press.tags = true;
        } else if (word == charsetOption || word.starts_with(std::string(charsetOption) + "=")) {
            std::string value;
            if (word.size() > charsetOption.size())
                value = word.substr(charsetOption.size() + 1);
            else if (i + 1 < words.size())
                value = words[++i];
            else
                return WrongUsage(
                    drumo::Translated("option '--tag-charset' needs auto, latin1 or cp1251"));
            const auto charset = drumo::TagCharsetNamed(value);
            if (!charset)
                return WrongUsage(drumo::Substitute(
                    drumo::Translated(
                        "invalid value '%1' for '--tag-charset': auto, latin1 or cp1251"),
                    {value}));
            line.press.tagCharset = *charset;
        } else {
            return WrongUsage(drumo::Substitute(drumo::Translated("unknown option '%1'"), {word}));
        }
    }
    return line;
}

// The command line as the help box tells it: each option on a line of its
// own and what it does indented below it, which reads in the box's
// proportional font.
std::string Usage()
{
    std::string usage = drumo::Substitute(drumo::Translated("Usage: %1 [options] [FOLDER]"),
                                          {kProgram});
    usage += "\n\n";
    usage += drumo::Translated(
        "Writes the music database of a Motorola E398 memory card for up to 25\n"
        ".mp3 and .m4a files in the card's root folder, at each press of the button.");
    usage += "\n";
    const std::pair<const char*, std::string> options[] = {
        {"FOLDER", drumo::Translated("The card's root folder (default: the current folder).")},
        {"--tags", drumo::Translated("List each song under the title, artist, album and genre "
                                     "of its tags, not under its file name and the fixed texts "
                                     "(kept where a tag gives none).")},
        {"--tag-charset=auto|latin1|cp1251",
         drumo::Translated("How 8-bit tag text is read: auto (the default, which tells "
                           "Russian in code page 1251 from Latin-1), latin1 or cp1251.")},
        {"-h, --help, /?", drumo::Translated("Shows this help.")},
        {"-V, --version", drumo::Translated("Shows the version.")},
    };
    for (const auto& [names, what] : options)
        usage += std::string("\n") + names + "\n        " + what;
    return usage;
}

}  // namespace

// A program without a console: every answer is a box, shown by
// EnterStartFolder once the application has its title.
std::optional<int> AnswerWithoutDisplay(int /*argc*/, char* /*argv*/[])
{
    return std::nullopt;
}

std::optional<int> EnterStartFolder(int /*argc*/, char* /*argv*/[])
{
    CommandLine line = ReadCommandLine();
    switch (line.action) {
    case CommandLine::Action::Help:
        drumo::ShowMessageBox(Usage(), drumo::TMsgDlgType::mtInformation);
        return 0;
    case CommandLine::Action::Version:
        drumo::ShowMessageBox(std::string(kProgram) + " " + DRUMO_VERSION,
                              drumo::TMsgDlgType::mtInformation);
        return 0;
    case CommandLine::Action::WrongUsage:
        drumo::ShowMessageBox(line.error + "\n\n" + Usage(), drumo::TMsgDlgType::mtError);
        return 2;
    case CommandLine::Action::Start:
        break;
    }
    std::string& folder = line.folder;
    if (folder.empty())
        return std::nullopt;
    // A quoted drive root, "E:\", reaches the program as E:" (the backslash
    // escapes the quote); no file name holds a quote, so it is dropped.
    if (folder.back() == '"')
        folder.back() = '\\';
    std::string reason;
    if (drumo::EnterFolder(folder, reason))
        return std::nullopt;
    drumo::ShowException(folder + ": " + reason);
    return 1;
}

drumo::PressOptions CommandLinePressOptions()
{
    return ReadCommandLine().press;
}
