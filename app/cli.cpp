// drumo-itunesdb-cli: one press from the command line.
#include "app/card_check.h"
#include "app/command_line.h"
#include "app/console_text.h"
#include "app/explain.h"
#include "app/folder.h"
#include "app/messages.h"
#include "output/press_report.h"
#include "platform/errors.h"
#include "scan/scan.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr drumo::Program kThisProgram = drumo::kCommandLineProgram;
// An owned string, because ProgramName returns a view, which cannot be joined to other strings
// with +.
const std::string kProgram(drumo::ProgramName(kThisProgram));

// Failures go to standard error, apart from the listings of --verbose on standard output.
void PrintFailure(const std::string& message)
{
    drumo::WriteText(stderr,
                     std::string(kProgram) + ": " + drumo::MessageForDisplay(message) + "\n");
}

// Returns the English text; PrintNamesTaken translates it when it prints the entry. A new reason
// needs its own case, or the entry is shown with nothing after the colon.
const char* WhyPassedOver(drumo::PassedOver::Why why)
{
    switch (why) {
    case drumo::PassedOver::Colon: return drumo::ToTranslate("its name holds \":\"");
    case drumo::PassedOver::TooLong:
        return drumo::ToTranslate("its path is longer than 255 characters");
    case drumo::PassedOver::Unreadable: return drumo::ToTranslate("the folder cannot be read");
    case drumo::PassedOver::Link: return drumo::ToTranslate("a link, not followed");
    }
    return "";
}

// Prints up to three lists: the names taken with their numbers, the names beyond the limit, and
// the entries passed over with the reason for each.
void PrintNamesTaken(const drumo::NameTable& names)
{
    // FileKind and FileName count names from 1, so k serves both as the printed number and as the
    // index.
    for (int k = 1; k <= names.count; ++k) {
        const char* kind = drumo::FileKind(names, k) == drumo::TFileKind::MPEG ? "MPEG" : "AAC";
        std::printf("%d\t%s\t", k, kind);
        drumo::WriteText(stdout, drumo::ListedName(drumo::FileName(names, k)) + "\n");
    }
    // This count is printed even when it is 0. With two names left out at a limit of 25, the
    // English line reads "left out: 2 names beyond 25".
    const std::vector<std::string> leftOut = drumo::NamesLeftOut(names);
    drumo::WriteText(
        stdout,
        drumo::Substitute(drumo::TranslatedPlural("left out: %1 name beyond %2",
                                                  "left out: %1 names beyond %2", leftOut.size()),
                          {std::to_string(leftOut.size()), std::to_string(names.limit)}) +
            "\n");
    for (const std::string& name : leftOut) {
        std::printf("\t");
        drumo::WriteText(stdout, drumo::ListedName(name) + "\n");
    }
    // Unlike the count of names left out, this part is skipped altogether when there is nothing to
    // tell.
    if (names.passedOver.empty())
        return;
    drumo::WriteText(stdout, drumo::Substitute(drumo::TranslatedPlural("passed over: %1 entry",
                                                                       "passed over: %1 entries",
                                                                       names.passedOver.size()),
                                               {std::to_string(names.passedOver.size())}) +
                                 "\n");
    for (const drumo::PassedOver& entry : names.passedOver)
        drumo::WriteText(stdout, std::string(1, '\t')
                                     .append(drumo::ListedName(entry.path))
                                     .append(": ")
                                     .append(drumo::Translated(WhyPassedOver(entry.why)))
                                     .append("\n"));
}

// The files whose tags gave no text at all (none to read, or none that
// could be read): they are listed under what their names give and the fixed
// texts.
void PrintFilesWithoutTags(const drumo::PressReport& report)
{
    // Collected first, because the line with the count comes before the names.
    std::vector<std::string> untagged;
    for (int k = 1; k <= report.names.count; ++k) {
        // The texts and the file name flags are indexed from 0, while names count from 1: track 1
        // has its entries at index 0.
        const drumo::TrackTexts& texts = report.texts[k - 1];
        const drumo::FromFileName& from = report.fromFileName[k - 1];
        // A title or artist counts as untagged when it is empty or was taken from the file name.
        // Album and genre have no such flag, so being empty is the whole test for them. A file
        // with a title from its name and nothing else is listed; one whose tag gives just a genre
        // is not.
        if ((texts.title.empty() || from.title) && (texts.artist.empty() || from.artist) &&
            texts.album.empty() && texts.genre.empty())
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

// The files some of whose fields came from their names rather than a tag,
// each with those fields.
void PrintFromFileNames(const drumo::PressReport& report)
{
    std::vector<std::string> lines;
    for (int k = 1; k <= report.names.count; ++k) {
        const drumo::FromFileName& from = report.fromFileName[k - 1];
        // Pairs each flag with its translated field name; the order here is the order in which the
        // fields are printed.
        const std::pair<bool, std::string> fields[] = {
            {from.title, drumo::Translated("title")},
            {from.artist, drumo::Translated("artist")},
            {from.trackNumber, drumo::Translated("track number")},
            {from.discNumber, drumo::Translated("disc number")},
        };
        std::string taken;
        for (const auto& [given, field] : fields) {
            // The separator goes in front of a field once something is already there, so a title
            // and a track number give "title, track number".
            if (given)
                taken += (taken.empty() ? "" : ", ") + field;
        }
        // A file that took nothing from its name gets no line and is not counted.
        if (!taken.empty())
            lines.push_back(drumo::ListedName(drumo::FileName(report.names, k)) + ": " + taken);
    }
    drumo::WriteText(stdout, drumo::Substitute(drumo::TranslatedPlural(
                                                   "from the file name: %1 file",
                                                   "from the file name: %1 files", lines.size()),
                                               {std::to_string(lines.size())}) +
                                 "\n");
    for (const std::string& line : lines)
        drumo::WriteText(stdout, "\t" + line + "\n");
}

// The files whose reading the tag reader did not finish, or finished with
// a failure, and what happened.
void PrintTagNotes(const drumo::PressReport& report)
{
    // There is no line with a count here, so without notes nothing is printed. A note's track
    // number is passed to FileName as it is and so counts from 1.
    for (const drumo::TagNote& note : report.tagNotes)
        drumo::WriteText(
            stdout, drumo::Substitute(drumo::Translated("tags of %1: %2"),
                                      {drumo::ListedName(drumo::FileName(report.names, note.track)),
                                       note.what}) +
                        "\n");
}

// The plural form follows the length in bytes, which is %2, and not the path in %1.
void PrintFileWritten(std::size_t length)
{
    drumo::WriteText(stdout,
                     drumo::Substitute(drumo::TranslatedPlural("written: %1, %2 byte",
                                                               "written: %1, %2 bytes", length),
                                       {drumo::DatabaseFilePath(), std::to_string(length)}) +
                         "\n");
}

}  // namespace

// Runs in a fixed order: language, command line, immediate answers, folders, then either the check
// or one press and its report. A failed folder change or press returns 1, and a finished press
// returns 0; the other exit codes come from AnswerOnConsole and CheckCard.
int main(int argc, char* argv[])
{
    // Must come before the command line is read, because ReadCommandLine translates its usage
    // errors as it finds them.
    drumo::UseUserLanguage();
    const drumo::CommandLine line =
        drumo::ReadCommandLine(kThisProgram, drumo::CommandLineWords(argc, argv));
    // Answered before any folder is entered, so --help works even beside a -C folder that does not
    // exist.
    if (const auto exitCode = drumo::AnswerOnConsole(kThisProgram, line))
        return *exitCode;
    // Each -C is taken relative to the one before, as make and git do, and
    // FOLDER relative to the last.
    std::vector<std::string> folders = line.directories;
    // FOLDER joins the end of the list, so "-C a -C b c" ends in a/b/c.
    if (line.folderGiven)
        folders.push_back(line.folder);
    // Changes the current folder of the whole process, which is where CheckCard and CreateDatabase
    // work. The first folder that cannot be entered ends the program before anything is read or
    // written; with an empty list the program stays where it was started.
    for (const std::string& folder : folders) {
        std::string reason;
        if (!drumo::EnterFolder(folder, reason)) {
            PrintFailure(drumo::Substitute(drumo::Translated("cannot change to folder \"%1\": %2"),
                                           {folder, reason}));
            return 1;
        }
    }
    // Returns before the press, so --check never gets as far as CreateDatabase. The press options
    // and --verbose have no effect on it.
    if (line.check)
        return drumo::CheckCard();
    // Declared outside the try block so that whatever the press had filled in before a failure can
    // still be listed.
    drumo::PressReport report;
    std::string failure;
    std::string explanation;
    bool failed = false;
    // The failure is kept and not printed at once, so that the --verbose listing comes out ahead
    // of it. drumo's own exceptions give their text through Message(), the standard ones through
    // what().
    try {
        drumo::CreateDatabase(line.press, report);
    } catch (const drumo::Exception& error) {
        failure = error.Message();
        explanation = drumo::ExplainFailure(error);
        failed = true;
    } catch (const std::exception& error) {
        failure = error.what();
        explanation = drumo::ExplainFailure(error);
        failed = true;
    }
    if (line.verbose) {
        // Printed after a failed press too, since the names show how far it got.
        PrintNamesTaken(report.names);
        // Tags are read for --tags and also for the order by tags. The lists below look up an
        // entry for every name counted, so they wait for a press that ran to its end.
        if ((line.press.tags || line.press.order == drumo::ScanOrder::Tags) && !failed) {
            PrintFilesWithoutTags(report);
            PrintFromFileNames(report);
            PrintTagNotes(report);
        }
        if (!failed)
            PrintFileWritten(report.length);
        // Standard output may be buffered while standard error is not; without this flush the
        // failure text could appear before the listing where both go to one terminal.
        std::fflush(stdout);
    }
    if (failed) {
        PrintFailure(failure);
        // What it means on this card, under the message.
        if (!explanation.empty())
            drumo::WriteText(stderr, explanation + "\n");
        return 1;
    }
    // Not a failure, but an empty database is rarely what was meant: the
    // folder may not be the card's root.
    if (report.names.count == 0)
        drumo::WriteText(
            stderr, std::string(kProgram) + ": " +
                        drumo::Translated("no .mp3 or .m4a file found; the database is now empty") +
                        "\n");
    // An empty database returns 0 as well: the message above is a warning and does not change the
    // exit code.
    return 0;
}
