/*
 * Reads the database in the current folder, gathers the music files on the card and prints how the
 * two agree. The database bytes go through ReadDatabase, and its reading and the file list go to
 * DecideCheck, whose outcome supplies a found flag per track, the unlisted files and the exit
 * code. A missing or malformed database ends the run with one message on standard error; otherwise
 * the tracks, the unlisted files and a closing line go to standard output.
 */
#include "app/card_check.h"

#include "app/console_text.h"
#include "app/messages.h"
#include "itdb/check.h"
#include "itdb/read.h"
#include "output/press.h"
#include "output/press_report.h"
#include "platform/errors.h"
#include "scan/subfolders.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace drumo {

namespace {

namespace fs = std::filesystem;

// The char8_t string makes the path constructor read the bytes as UTF-8; from a plain std::string
// it would use the system's narrow encoding, which on Windows can be another code page.
fs::path FromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The database file's bytes; nullopt when there is none.
std::optional<std::vector<std::uint8_t>> DatabaseBytes()
{
    std::string path = DatabasePath;
    // On POSIX a backslash is an ordinary character in a file name, so the separators must be
    // slashes for the folders to be found.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code error;
    // With an error code the test returns false instead of throwing, so a path that cannot be
    // examined counts as no database.
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The stream buffer iterators take every byte as it is, white space included. An empty file
    // gives an empty vector, not nullopt, and so still reaches ReadDatabase.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Gives the English text, which the caller looks up with Translated. A new ReadFault needs a case
// here, or its message has an empty reason.
const char* FaultText(ReadFault fault)
{
    switch (fault) {
    case ReadFault::None: break;
    case ReadFault::Empty: return ToTranslate("the file is empty");
    case ReadFault::NotADatabase: return ToTranslate("it starts with no database header");
    case ReadFault::PastTheEnd: return ToTranslate("a record reaches past its end");
    case ReadFault::BadLength: return ToTranslate("a record's header length is wrong");
    case ReadFault::NoTrackList: return ToTranslate("the tracks' dataset holds no track list");
    case ReadFault::WrongTrackCount:
        return ToTranslate("the track list's count differs from the tracks that follow it");
    case ReadFault::BadString: return ToTranslate("a string record's text reaches past the record");
    case ReadFault::NoTrackDataset: return ToTranslate("it holds no dataset of tracks");
    }
    return "";
}

// A length in milliseconds as minutes and seconds, "3:07".
std::string Duration(std::uint32_t milliseconds)
{
    // Whole division drops the part of a second: 187900 ms gives 187 s, so 3 minutes and a rest of
    // 7, padded to "3:07". Hours are not split off; 3600000 ms reads "60:00".
    const std::uint32_t seconds = milliseconds / 1000;
    const std::uint32_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void PrintFailure(const std::string& message)
{
    WriteText(stderr, "drumo-itunesdb-cli: " + message + "\n");
}

}  // namespace

int CheckCard()
{
    const std::string databaseFile = DatabaseFilePath();
    const auto bytes = DatabaseBytes();
    // Stays empty when there is no file, which keeps that case apart from a file that was read and
    // found malformed.
    std::optional<DatabaseReading> reading;
    if (bytes)
        reading = ReadDatabase(*bytes);
    // The music files as --subfolders takes them, in the natural order; a
    // card folder that cannot be read lists none.
    std::vector<std::string> musicFiles;
    std::vector<PassedOver> passedOver;
    try {
        musicFiles = MusicPathsBelow(ScanOrder::Name, passedOver);
    } catch (const Exception&) {
    }
    // A path that cannot be looked up counts as not on the card, since the error code keeps the
    // test from throwing.
    const CheckOutcome outcome = DecideCheck(reading, musicFiles, [](const std::string& path) {
        std::error_code error;
        return fs::is_regular_file(FromUtf8(path), error);
    });
    // This test must stay ahead of the ones below, which dereference the reading.
    if (!reading) {
        PrintFailure(Substitute(Translated("no database \"%1\""), {databaseFile}));
        return outcome.exitCode;
    }
    if (!WellFormed(*reading)) {
        PrintFailure(Substitute(
            Translated("the database \"%1\" is not well formed: %2 (record %3 at offset %4)"),
            {databaseFile, Translated(FaultText(reading->fault)),
             reading->faultRecord.empty() ? "-" : reading->faultRecord,
             std::to_string(reading->faultOffset)}));
        return outcome.exitCode;
    }
    std::size_t missing = 0;
    for (std::size_t i = 0; i < reading->tracks.size(); ++i) {
        const ReadTrack& track = reading->tracks[i];
        // The found flags run parallel to the tracks, index for index; the negated flag adds 1 for
        // a missing file and 0 otherwise.
        missing += !outcome.found[i];
        WriteText(stdout, std::to_string(track.number) + "\t" + ListedName(track.title) + "\t" +
                              ListedName(track.artist) + "\t" + ListedName(track.album) + "\t" +
                              Duration(track.length) + "\t" + ListedName(track.location) + "\t" +
                              Translated(outcome.found[i] ? ToTranslate("present")
                                                          : ToTranslate("missing")) +
                              "\n");
    }
    WriteText(stdout,
              Substitute(TranslatedPlural("not listed: %1 music file", "not listed: %1 music files",
                                          outcome.unlisted.size()),
                         {std::to_string(outcome.unlisted.size())}) +
                  "\n");
    for (const std::string& file : outcome.unlisted)
        WriteText(stdout, std::string(1, '\t').append(ListedName(file)).append("\n"));
    // Each outcome has a whole sentence of its own, so a translation can word it freely. The
    // choice rests on the exit code itself, which keeps the sentence and the returned code in
    // step.
    WriteText(stdout,
              Substitute(Translated(outcome.exitCode == CheckAgrees
                                        ? ToTranslate("tracks: %1, files missing: %2, music "
                                                      "files not listed: %3; the card agrees "
                                                      "with its database")
                                        : ToTranslate("tracks: %1, files missing: %2, music "
                                                      "files not listed: %3; the card differs "
                                                      "from its database")),
                         {std::to_string(reading->tracks.size()), std::to_string(missing),
                          std::to_string(outcome.unlisted.size())}) +
                  "\n");
    return outcome.exitCode;
}

}  // namespace drumo
