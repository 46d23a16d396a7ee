// drumo-itunesdb-cli: one press from the command line.
#include "app/console_text.h"
#include "app/messages.h"
#include "output/press_report.h"
#include "platform/errors.h"
#include "scan/scan.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kProgram[] = "drumo-itunesdb-cli";

void PrintUsage()
{
    const std::string usage = drumo::Translated(
                "Usage: %1 [OPTIONS] [FOLDER]\n"
                "Write iTunes/iTunes_Control/iTunes/iTunesdb for up to 25 .mp3 and .m4a\n"
                "files of FOLDER, the root of the phone's memory card (default: the\n"
                "current folder).\n"
                "\n"
                "  -C DIR         change to DIR first; FOLDER is taken from there\n"
                "      --tags     list each song under the title, artist, album and\n"
                "                 genre of its tags, not under its file name and the\n"
                "                 fixed texts (kept where a tag gives none)\n"
                "      --tag-charset=auto|latin1|cp1251\n"
                "                 how 8-bit tag text is read (default: auto, which\n"
                "                 tells Russian in code page 1251 from Latin-1)\n"
                "  -v, --verbose  list the names taken, the names left out beyond 25,\n"
                "                 with --tags the files without readable tags, and\n"
                "                 the file written\n"
                "  -h, --help     show this help and exit\n"
                "  -V, --version  show the version and exit\n"
                "\n"
                "Exit status: 0 written, 1 failed, 2 wrong usage.\n");
    drumo::WriteText(stdout, drumo::Substitute(usage, {kProgram}));
}

void PrintFailure(const std::string& message)
{
    drumo::WriteText(stderr, std::string(kProgram) + ": " + drumo::MessageForDisplay(message) + "\n");
}

// What the command line asks for.
struct Options {
    enum class Action { Press, Help, Version, WrongUsage } action = Action::Press;
    std::vector<std::string> folders;  // -C, in the order given, then FOLDER
    bool verbose = false;
    drumo::PressOptions press;
    std::string usageError;            // for WrongUsage
};

Options WrongUsage(std::string error)
{
    Options options;
    options.action = Options::Action::WrongUsage;
    options.usageError = std::move(error);
    return options;
}

// Reads the arguments as GNU tools do: short options may be grouped
// ("-vC DIR"), -C takes the rest of its word or the next word, a long
// option's value follows "=" or is the next word, "--" ends the options,
// and one plain word (options may stand before or after it) is the FOLDER.
// The first help, version or wrong word decides.
Options ParseArguments(const std::vector<std::string>& words)
{
    const auto argc = static_cast<int>(words.size());
    Options options;
    bool optionsEnded = false;
    std::string folder;  // FOLDER, the one plain word, entered after the -C folders
    bool folderGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = words[static_cast<std::size_t>(i)];
#ifdef _WIN32
        // The help word of Windows' own commands; no folder has that name.
        if (!optionsEnded && arg == "/?") {
            options.action = Options::Action::Help;
            return options;
        }
#endif
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (folderGiven)
                return WrongUsage(drumo::Substitute(
                    drumo::Translated("unexpected argument '%1'"), {arg}));
            folder = arg;
            folderGiven = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.starts_with("--")) {
            if (arg == "--help") {
                options.action = Options::Action::Help;
                return options;
            }
            if (arg == "--version") {
                options.action = Options::Action::Version;
                return options;
            }
            const std::string_view name = arg.substr(0, arg.find('='));
            if (name == "--tag-charset") {
                std::string_view value;
                if (name.size() < arg.size())
                    value = arg.substr(name.size() + 1);
                else if (i + 1 < argc)
                    value = words[static_cast<std::size_t>(++i)];
                else
                    return WrongUsage(drumo::Translated(
                        "option '--tag-charset' needs auto, latin1 or cp1251"));
                const auto charset = drumo::TagCharsetNamed(value);
                if (!charset)
                    return WrongUsage(drumo::Substitute(
                        drumo::Translated(
                            "invalid value '%1' for '--tag-charset': auto, latin1 or cp1251"),
                        {value}));
                options.press.tagCharset = *charset;
            } else if (arg == "--tags") {
                options.press.tags = true;
            } else if (arg == "--verbose") {
                options.verbose = true;
            } else {
                return WrongUsage(
                    drumo::Substitute(drumo::Translated("unknown option '%1'"), {arg}));
            }
        } else {
            for (std::size_t j = 1; j < arg.size(); ++j) {
                switch (arg[j]) {
                case 'h':
                    options.action = Options::Action::Help;
                    return options;
                case 'V':
                    options.action = Options::Action::Version;
                    return options;
                case 'v':
                    options.verbose = true;
                    break;
                case 'C':
                    if (j + 1 < arg.size())
                        options.folders.emplace_back(arg.substr(j + 1));
                    else if (i + 1 < argc)
                        options.folders.push_back(words[static_cast<std::size_t>(++i)]);
                    else
                        return WrongUsage(drumo::Translated("option '-C' needs a folder"));
                    j = arg.size();
                    break;
                default: {
                    const char option[] = {'-', arg[j]};
                    return WrongUsage(drumo::Substitute(drumo::Translated("unknown option '%1'"),
                                                        {std::string_view(option, 2)}));
                }
                }
            }
        }
    }
    if (folderGiven)
        options.folders.push_back(std::move(folder));
    return options;
}

void PrintNamesTaken(const drumo::NameTable& names)
{
    for (int k = 1; k <= names.count; ++k) {
        const char* kind = drumo::FileKind(names, k) == drumo::TFileKind::MPEG ? "MPEG" : "AAC";
        std::printf("%d\t%s\t", k, kind);
        drumo::WriteText(stdout, drumo::ListedName(drumo::FileName(names, k)) + "\n");
    }
    const std::vector<std::string> leftOut = drumo::NamesLeftOut(names);
    drumo::WriteText(stdout, drumo::Substitute(drumo::TranslatedPlural("left out: %1 name beyond %2",
                                                                       "left out: %1 names beyond %2",
                                                                       leftOut.size()),
                                               {std::to_string(leftOut.size()),
                                                std::to_string(drumo::MaxMusicFiles)}) +
                                 "\n");
    for (const std::string& name : leftOut) {
        std::printf("\t");
        drumo::WriteText(stdout, drumo::ListedName(name) + "\n");
    }
}

// The files whose tags gave no text at all (none to read, or none that
// could be read): they are listed under their names and the fixed texts.
void PrintFilesWithoutTags(const drumo::PressReport& report)
{
    std::vector<std::string> untagged;
    for (int k = 1; k <= report.names.count; ++k) {
        const drumo::TrackTexts& texts = report.texts[k - 1];
        if (texts.title.empty() && texts.artist.empty() && texts.album.empty() &&
            texts.genre.empty())
            untagged.push_back(drumo::FileName(report.names, k));
    }
    drumo::WriteText(stdout, drumo::Substitute(drumo::TranslatedPlural("no readable tags: %1 file",
                                                                       "no readable tags: %1 files",
                                                                       untagged.size()),
                                               {std::to_string(untagged.size())}) +
                                 "\n");
    for (const std::string& name : untagged) {
        std::printf("\t");
        drumo::WriteText(stdout, drumo::ListedName(name) + "\n");
    }
}

// The files whose reading the tag reader did not finish, or finished with
// a failure, and what happened.
void PrintTagNotes(const drumo::PressReport& report)
{
    for (const drumo::TagNote& note : report.tagNotes)
        drumo::WriteText(stdout,
                         drumo::Substitute(drumo::Translated("tags of %1: %2"),
                                           {drumo::ListedName(drumo::FileName(report.names, note.track)),
                                            note.what}) +
                             "\n");
}

void PrintFileWritten(std::size_t length)
{
    drumo::WriteText(stdout, drumo::Substitute(drumo::TranslatedPlural("written: %1, %2 byte",
                                                                       "written: %1, %2 bytes", length),
                                               {drumo::DatabaseFilePath(), std::to_string(length)}) +
                                 "\n");
}

}  // namespace

int main(int argc, char* argv[])
{
    drumo::UseUserLanguage();
    const Options options = ParseArguments(drumo::CommandLineWords(argc, argv));
    switch (options.action) {
    case Options::Action::Help:
        PrintUsage();
        return 0;
    case Options::Action::Version:
        std::printf("%s %s\n", kProgram, DRUMO_VERSION);
        return 0;
    case Options::Action::WrongUsage:
        drumo::WriteText(stderr, std::string(kProgram) + ": " + options.usageError + "\n" +
                                     drumo::Substitute(drumo::Translated("Try '%1 --help'."),
                                                       {kProgram}) +
                                     "\n");
        return 2;
    case Options::Action::Press:
        break;
    }
    // Each -C is taken relative to the one before, as make and git do, and
    // FOLDER relative to the last.
    for (const std::string& folder : options.folders) {
        std::string reason;
        if (!drumo::EnterFolder(folder, reason)) {
            PrintFailure(drumo::Substitute(
                drumo::Translated("cannot change to folder \"%1\": %2"), {folder, reason}));
            return 1;
        }
    }
    drumo::PressReport report;
    std::string failure;
    bool failed = false;
    try {
        drumo::CreateDatabase(options.press, report);
    } catch (const drumo::Exception& error) {
        failure = error.Message();
        failed = true;
    } catch (const std::exception& error) {
        failure = error.what();
        failed = true;
    }
    if (options.verbose) {
        PrintNamesTaken(report.names);
        if (options.press.tags && !failed) {
            PrintFilesWithoutTags(report);
            PrintTagNotes(report);
        }
        if (!failed)
            PrintFileWritten(report.length);
        std::fflush(stdout);
    }
    if (failed) {
        PrintFailure(failure);
        return 1;
    }
    // Not a failure, but an empty database is rarely what was meant: the
    // folder may not be the card's root.
    if (report.names.count == 0)
        drumo::WriteText(stderr, std::string(kProgram) + ": " +
                                     drumo::Translated(
                                         "no .mp3 or .m4a file found; the database is now empty") +
                                     "\n");
    return 0;
}
