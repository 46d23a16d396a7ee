/*
 * Turns the words of a command line into a CommandLine, guided by one table of options that both
 * programs share. ReadCommandLine walks the words and finds each option through LongOption or
 * ShortOption, which pass over what Takes refuses for this program and system. Take then stores
 * the option's value, or decides the whole result when it meets help, the version or a bad value.
 * Errors are translated while the words are read, so the user's language must be set beforehand.
 */
#include "app/command_line.h"

#include "app/console_text.h"
#include "app/messages.h"
#include "tags/text.h"

#include <utility>

namespace drumo {

namespace {

// Sets of bits, which Takes tests against one program and one system.
constexpr unsigned kBothPrograms = kCommandLineProgram | kWindowProgram;
constexpr unsigned kEverySystem = kPosix | kWin32;

// The order here is the order of --help. An entry that names an argument also needs its last text,
// which ReadCommandLine shows when the value is missing; the others leave it nullptr. A new option
// needs a case in Take as well. The ranges and value lists in these texts are repeated in the
// checks and errors there, so both must change together.
constexpr OptionDescription kOptions[] = {
    {OptionId::Directory, 'C', nullptr, ToTranslate("DIR"), kCommandLineProgram, kEverySystem,
     ToTranslate("change to DIR first; FOLDER is taken from there"),
     ToTranslate("option '-C' needs a folder")},
    // The folder dialog is the Linux window's.
    {OptionId::Choose, '\0', "choose", nullptr, kWindowProgram, kPosix,
     ToTranslate("without FOLDER, ask for the card's folder before the window shows, as the "
                 "desktop menu's entry does"),
     nullptr},
    {OptionId::Check, '\0', "check", nullptr, kCommandLineProgram, kEverySystem,
     ToTranslate("write nothing: list the tracks of the card's database, whether each one's file "
                 "is on the card, and the music files that no track lists; exit 0 when they "
                 "agree, 1 when they differ, 3 when there is no well-formed database"),
     nullptr},
    {OptionId::Limit, '\0', "limit", ToTranslate("N"), kBothPrograms, kEverySystem,
     ToTranslate("take at most N songs, 1 to 255 (default: 25, all that the E398's first iTunes "
                 "firmware lists; 100 for the ROKR E1 and phones with its firmware)"),
     ToTranslate("option '--limit' needs a number from 1 to 255")},
    {OptionId::Order, '\0', "order", "folder|name|tags", kBothPrograms, kEverySystem,
     ToTranslate("which songs come first: folder (the default), the folder's own order with "
                 ".mp3 files first; name, all by name, numbers by their value (\"2\" before "
                 "\"10\"); tags, by album, then disc and track number, then name, files "
                 "without an album last (reads the tags, as --tags does)"),
     ToTranslate("option '--order' needs folder, name or tags")},
    {OptionId::Subfolders, '\0', "subfolders", nullptr, kBothPrograms, kEverySystem,
     ToTranslate("take the songs in the folders below the card's root too, each located by its "
                 "path (a folder's files before its subfolders; never the folder iTunes; names "
                 "holding \":\", paths over 255 characters and links are left out, told by -v)"),
     nullptr},
    {OptionId::Tags, '\0', "tags", nullptr, kBothPrograms, kEverySystem,
     ToTranslate("list each song under the title, artist, album and genre of its tags, with "
                 "its length, bit rate, sample rate, track and disc numbers and year from the "
                 "file; where no tag gives them, the title, the artist (of \"Artist - Title\") "
                 "and the track number come from the file name, the album and genre stay the "
                 "fixed texts"),
     nullptr},
    {OptionId::TagCharset, '\0', "tag-charset", "auto|latin1|cp1251", kBothPrograms, kEverySystem,
     ToTranslate("how 8-bit tag text is read (default: auto, which tells Russian in code page "
                 "1251 from Latin-1)"),
     ToTranslate("option '--tag-charset' needs auto, latin1 or cp1251")},
    {OptionId::Verbose, 'v', "verbose", nullptr, kCommandLineProgram, kEverySystem,
     ToTranslate("list the names taken, the names left out beyond the limit, with --tags the files "
                 "without readable tags and what came from file names, and the file written"),
     nullptr},
    {OptionId::Help, 'h', "help", nullptr, kBothPrograms, kEverySystem,
     ToTranslate("show this help and exit"), nullptr},
    {OptionId::Version, 'V', "version", nullptr, kBothPrograms, kEverySystem,
     ToTranslate("show the version and exit"), nullptr},
};

// Starts from a fresh CommandLine, so nothing read before the error is carried along with it.
CommandLine WrongUsage(std::string error)
{
    CommandLine line;
    line.action = CommandLine::Action::WrongUsage;
    line.error = std::move(error);
    return line;
}

CommandLine Decided(CommandLine::Action action)
{
    CommandLine line;
    line.action = action;
    return line;
}

// Expects the name without its dashes and matches it whole, so "verb" does not find "verbose". An
// option meant for the other program or another system gives nullptr, just like a misspelt one.
const OptionDescription* LongOption(Program program, std::string_view name)
{
    for (const OptionDescription& option : kOptions) {
        // The nullptr test must come first: -C has no long name, and comparing a string_view with
        // a null pointer is undefined.
        if (option.longName != nullptr && name == option.longName && Takes(program, option))
            return &option;
    }
    return nullptr;
}

const OptionDescription* ShortOption(Program program, char name)
{
    for (const OptionDescription& option : kOptions) {
        // '\0' marks an option without a short name and must not match a letter.
        if (option.shortName != '\0' && name == option.shortName && Takes(program, option))
            return &option;
    }
    return nullptr;
}

// The value of --limit: decimal digits alone, 1 to MusicFilesCeiling.
std::optional<int> LimitNamed(std::string_view value)
{
    // Three digits are enough for the ceiling of 255 and keep the sum below at 999 or less, so it
    // cannot overflow. "025" is read as 25, while "0025" is refused for its length.
    if (value.empty() || value.size() > 3)
        return std::nullopt;
    int limit = 0;
    for (const char c : value) {
        // Signs and spaces are refused here too, so "+5" is an error.
        if (c < '0' || c > '9')
            return std::nullopt;
        // Builds the number digit by digit: "100" goes through 1, 10 and 100.
        limit = 10 * limit + (c - '0');
    }
    if (limit < 1 || limit > MusicFilesCeiling)
        return std::nullopt;
    return limit;
}

// Takes `option` (and its `value`) into `line`. Returns false with
// line.action decided when the option decides the command line: help, the
// version, or a value in error.
bool Take(const OptionDescription& option, std::string_view value, CommandLine& line)
{
    // Returning true means reading goes on. -C adds to its list, while the other options overwrite
    // their field: "--limit=10 --limit=20" leaves 20.
    switch (option.id) {
    case OptionId::Directory: line.directories.emplace_back(value); return true;
    case OptionId::Choose: line.choose = true; return true;
    case OptionId::Check: line.check = true; return true;
    case OptionId::Limit:
        if (const auto limit = LimitNamed(value)) {
            line.press.limit = *limit;
            return true;
        }
        // Replaces the whole line, not just its error; ReadCommandLine returns it as it stands
        // once Take gives false.
        line = WrongUsage(Substitute(
            Translated("invalid value '%1' for '--limit': a number from 1 to 255"), {value}));
        return false;
    case OptionId::Order:
        if (value == "folder" || value == "name" || value == "tags") {
            // The value is already known to be one of the three words, so the last branch can only
            // mean tags.
            line.press.order = value == "folder" ? ScanOrder::Folder
                               : value == "name" ? ScanOrder::Name
                                                 : ScanOrder::Tags;
            return true;
        }
        line = WrongUsage(Substitute(
            Translated("invalid value '%1' for '--order': folder, name or tags"), {value}));
        return false;
    case OptionId::Subfolders: line.press.subfolders = true; return true;
    case OptionId::Tags: line.press.tags = true; return true;
    case OptionId::TagCharset:
        if (const auto charset = TagCharsetNamed(value)) {
            line.press.tagCharset = *charset;
            return true;
        }
        line = WrongUsage(Substitute(
            Translated("invalid value '%1' for '--tag-charset': auto, latin1 or cp1251"), {value}));
        return false;
    case OptionId::Verbose: line.verbose = true; return true;
    // Ends the reading at once: "--help --bogus" shows the help, while "--bogus --help" is a usage
    // error.
    case OptionId::Help: line = Decided(CommandLine::Action::Help); return false;
    case OptionId::Version: line = Decided(CommandLine::Action::Version); return false;
    }
    return true;
}

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const OptionDescription> Options()
{
    return kOptions;
}

// Both sets must contain the bit asked for. --choose carries the window program and POSIX, so the
// command-line program refuses it everywhere, and the window refuses it on Windows.
bool Takes(Program program, const OptionDescription& option)
{
    return (option.programs & program) != 0 && (option.systems & kThisSystem) != 0;
}

// Goes through the words once, from left to right. The first word that decides the result returns
// at once; if none does, the action stays at its default, Start.
CommandLine ReadCommandLine(Program program, const std::vector<std::string>& words)
{
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        // The value of an option: the rest of its word, or else the next
        // word; false when there is none.
        const auto value = [&](std::string_view rest, std::string_view& taken) {
            // An empty rest sends the search to the next word, unless this is the last one. Moving
            // i forward keeps the loop from reading that word again. It is taken whatever it looks
            // like, so "-C -v" names a folder "-v".
            if (!rest.empty() || i + 1 == words.size()) {
                taken = rest;
                return !rest.empty();
            }
            taken = words[++i];
            return true;
        };
        // Tested before plain words, because "/?" has no dash and would otherwise be taken as
        // FOLDER. After "--" it is a plain word like the others.
        if (!optionsEnded && kSystemHelpWord != nullptr && word == kSystemHelpWord)
            return Decided(CommandLine::Action::Help);
        // Plain words are those after "--", those without a leading dash, and those shorter than
        // two characters, so a lone "-" is a FOLDER. An empty word is one too, which is why
        // folderGiven is kept apart from the text.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            if (line.folderGiven)
                return WrongUsage(Substitute(Translated("unexpected argument '%1'"), {word}));
            line.folder = word;
            line.folderGiven = true;
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word.starts_with("--")) {
            const std::size_t equals = word.find('=');
            // For "--limit=10" equals is 7, and the 5 characters from index 2 are "limit". Without
            // "=" it is npos, and npos - 2 is still more than the word holds, so the rest of the
            // word is the name.
            const OptionDescription* option = LongOption(program, word.substr(2, equals - 2));
            // A value given to an option that takes none, as in "--tags=x", is reported as an
            // unknown option with the whole word.
            if (option == nullptr || (option->argument == nullptr && equals != word.npos))
                return WrongUsage(Substitute(Translated("unknown option '%1'"), {word}));
            std::string_view taken;
            // What follows "=" is the value even when it is empty: "--limit=" reaches Take and is
            // refused there as invalid, while a final "--limit" gets the text for a missing value.
            if (option->argument != nullptr && equals != word.npos)
                taken = word.substr(equals + 1);
            else if (option->argument != nullptr && !value({}, taken))
                return WrongUsage(Translated(option->noArgument));
            if (!Take(*option, taken, line))
                return line;
        } else {
            // Reads grouped letters: in "-vC DIR" the v is taken first, then C finds nothing after
            // it and uses the next word; in "-CDIR" the value is "DIR".
            for (std::size_t j = 1; j < word.size(); ++j) {
                const OptionDescription* option = ShortOption(program, word[j]);
                if (option == nullptr) {
                    // Names just the letter at fault and not the whole group. The array has no
                    // terminating zero, hence the explicit length of 2.
                    const char name[] = {'-', word[j]};
                    return WrongUsage(
                        Substitute(Translated("unknown option '%1'"), {std::string_view(name, 2)}));
                }
                std::string_view taken;
                if (option->argument != nullptr) {
                    if (!value(word.substr(j + 1), taken))
                        return WrongUsage(Translated(option->noArgument));
                    // The value used up the rest of the word, or the next one, so no letters are
                    // left to read as options.
                    j = word.size();
                }
                if (!Take(*option, taken, line))
                    return line;
            }
        }
    }
    return line;
}

}  // namespace drumo
