// What the option table says to a person: each program's --help (on a
// console, or in the Windows window's box), its version, and the answers
// that end a program before it does anything else.
#include "app/command_line.h"

#include "app/console_text.h"
#include "app/messages.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace drumo {

namespace {

// What each program says of itself under its usage, and after its options.
const char* Description(Program program)
{
    return program == kCommandLineProgram
               ? ToTranslate("Write iTunes/iTunes_Control/iTunes/iTunesdb for up to 25 .mp3 and "
                             ".m4a files of FOLDER, the root of the phone's memory card "
                             "(default: the current folder).")
               : ToTranslate("Write the music database of a Motorola E398 memory card, "
                             "iTunes/iTunes_Control/iTunes/iTunesdb, for up to 25 .mp3 and .m4a "
                             "files of FOLDER, the card's root folder (default: the current "
                             "folder), at each press of the button.");
}

const char* Epilogue(Program program)
{
    return program == kCommandLineProgram
               ? ToTranslate("Exit status: 0 written, 1 failed, 2 wrong usage.")
               : nullptr;
}

// The names of an option as --help shows them: "-v, --verbose", "-C DIR",
// "    --tag-charset=auto|latin1|cp1251" (a long name alone is indented to
// stand under the others' long names); and "/?" beside help where the
// system asks for help so.
std::string OptionNames(const OptionDescription& option, bool aligned)
{
    std::string names;
    if (option.shortName != '\0')
        names = std::string("-") + option.shortName;
    else if (aligned)
        names = "    ";
    if (option.longName != nullptr) {
        names += option.shortName != '\0' ? ", --" : "--";
        names += option.longName;
    }
    if (option.argument != nullptr) {
        names += option.longName != nullptr ? '=' : ' ';
        names += Translated(option.argument);
    }
    if (option.id == OptionId::Help && kSystemHelpWord != nullptr)
        names.append(", ").append(kSystemHelpWord);
    return names;
}

// The number of characters (code points) of UTF-8 text.
std::size_t Width(std::string_view text)
{
    std::size_t width = 0;
    for (const char c : text)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

// `text` broken at spaces into lines of at most `width` characters (a
// longer word on a line of its own), each but the first started with
// `indent`, each ended with a newline.
std::string Wrapped(std::string_view text, std::size_t width, std::string_view indent)
{
    std::string wrapped;
    std::size_t lineWidth = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (lineWidth > 0 && lineWidth + 1 + Width(word) > width) {
            wrapped += "\n";
            wrapped += indent;
            lineWidth = 0;
        } else if (lineWidth > 0) {
            wrapped += ' ';
            ++lineWidth;
        }
        wrapped += word;
        lineWidth += Width(word);
    }
    return wrapped + "\n";
}

std::string UsageLine(Program program)
{
    return Substitute(Translated("Usage: %1 [OPTIONS] [FOLDER]"), {ProgramName(program)});
}

}  // namespace

std::string_view ProgramName(Program program)
{
    return program == kCommandLineProgram ? "drumo-itunesdb-cli" : "drumo-itunesdb";
}

std::string VersionText(Program program)
{
    return std::string(ProgramName(program)) + " " + DRUMO_VERSION;
}

std::string HelpText(Program program)
{
    constexpr std::size_t kWidth = 72;   // of the whole line
    constexpr std::size_t kColumn = 17;  // where what an option does starts
    const std::string indent(kColumn, ' ');
    std::string help =
        UsageLine(program) + "\n" + Wrapped(Translated(Description(program)), kWidth, "") + "\n";
    for (const OptionDescription& option : Options()) {
        if (!Takes(program, option))
            continue;
        std::string names = "  " + OptionNames(option, true);
        if (Width(names) + 2 > kColumn)
            names.append("\n").append(indent);
        else
            names.append(kColumn - Width(names), ' ');
        help += names + Wrapped(Translated(option.help), kWidth - kColumn, indent);
    }
    if (const char* epilogue = Epilogue(program))
        help.append("\n").append(Wrapped(Translated(epilogue), kWidth, ""));
    return help;
}

std::string HelpBoxText(Program program)
{
    std::string help = UsageLine(program) + "\n\n" + Translated(Description(program)) + "\n";
    for (const OptionDescription& option : Options()) {
        if (Takes(program, option))
            help.append("\n")
                .append(OptionNames(option, false))
                .append("\n        ")
                .append(Translated(option.help));
    }
    if (const char* epilogue = Epilogue(program))
        help += std::string("\n\n") + Translated(epilogue);
    return help;
}

std::optional<int> AnswerOnConsole(Program program, const CommandLine& line)
{
    switch (line.action) {
    case CommandLine::Action::Start: return std::nullopt;
    case CommandLine::Action::Help: WriteText(stdout, HelpText(program)); return 0;
    case CommandLine::Action::Version: std::printf("%s\n", VersionText(program).c_str()); return 0;
    case CommandLine::Action::WrongUsage: break;
    }
    const std::string name(ProgramName(program));
    WriteText(stderr, name + ": " + line.error + "\n" +
                          Substitute(Translated("Try '%1 --help'."), {name}) + "\n");
    return 2;
}

}  // namespace drumo
