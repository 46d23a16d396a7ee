// The press's reading of tags: the kept files' texts, asked of the tag
// reader program (tags/reader/, the only one that runs TagLib) over its
// pipes (tags/protocol.h), so that no file can crash, hang or swell the
// press.
#pragma once

#include "tags/track_texts.h"
#include "platform/errors.h"
#include "scan/scan.h"
#include "tags/file_name.h"
#include "tags/process.h"
#include "tags/text.h"

#include <array>
#include <string>
#include <vector>

namespace drumo {

// What happened to one file's reading instead of an answer.
struct TagNote {
    int track = 0;     // the file's slot in the name table, 1..count
    std::string what;  // in the user's language
};

// Raised when the reader cannot be started or gives no handshake: the
// message names the program's path and the reason, in the user's language.
class ETagReaderNotStarted : public Exception {
public:
    using Exception::Exception;
};

// The reader installed with the running program: beside it on Windows, in
// its libexec folder on Linux (the same place relative to the program in
// the build tree).
std::string InstalledTagReader();

// Reads files 1..count of the table as ReadTrackTexts (tags/tags.h) does,
// through the reader `program` (an absolute path; empty: InstalledTagReader),
// started once with `charset` and started again after a file on which it
// crashed, exceeded a limit or answered what is no answer: that file keeps
// empty texts (the fixed ones) and gets a note in `notes`, as does one whose
// reading threw inside the reader. Raises ETagReaderNotStarted, before any file
// is read, when the reader cannot be started or gives no handshake of this
// protocol's version.
//
// The limits: DRUMO_TAGS_FILE_SECONDS of wall-clock time for each file's
// answer (default 60), DRUMO_TAGS_CPU_SECONDS of processor time for each
// file (default 20), DRUMO_TAGS_MEMORY_MB of memory (default 512, 0 for
// none), and DRUMO_TAGS_START_SECONDS for the reader's start up to its
// handshake (default 60), each from the environment when set there.
TrackTextTable ReadTrackTextsInReader(const NameTable& names, TagCharset charset,
                                      const std::string& program, std::vector<TagNote>& notes);

// The same, with the numbers the reader read from each file (its size, its
// tags' numbers and its audio header) into `numbers`, file k's into slot
// k - 1; a file without an answer keeps zeros (the fixed values).
TrackTextTable ReadTrackTextsInReader(const NameTable& names, TagCharset charset,
                                      const std::string& program, std::vector<TagNote>& notes,
                                      TrackNumberTable& numbers);

// A reader started before the press knows its files, so that its start-up
// (loading TagLib and the run-time) goes on while the press scans. Its
// handshake is taken when the first file is to be read; a start that
// failed is only told then, so that the scan's own failure comes first and
// a press without files needs no reader. Whatever is still running of it
// is ended when it goes out of scope.
struct TagReaderAhead {
    ReaderProcess reader;
    std::string program;  // the absolute path it was started from
    TagCharset charset = TagCharset::Auto;
    ReaderLimits limits;
    std::string failure;  // why it could not be started
    bool asked = false;   // started (or tried) and not yet taken over

    TagReaderAhead() = default;
    TagReaderAhead(const TagReaderAhead&) = delete;
    TagReaderAhead& operator=(const TagReaderAhead&) = delete;
    ~TagReaderAhead();
};

// Starts the reader `program` (empty: InstalledTagReader) with `charset`
// into `ahead`, without waiting for it; never raises.
void StartTagReaderAhead(TagCharset charset, const std::string& program, TagReaderAhead& ahead);

// Ends a reader started ahead that was not taken over (at once: it has read
// nothing), and forgets a start that failed.
void EndTagReaderAhead(TagReaderAhead& ahead);

// ReadTrackTextsInReader whose first reader is the one started ahead, if
// one was asked for (its program and charset, then, not `program` and
// `charset`): raises ETagReaderNotStarted with the reason its start failed,
// or when it gives no handshake, as for a reader started here.
TrackTextTable ReadTrackTextsInReader(const NameTable& names, TagCharset charset,
                                      const std::string& program, std::vector<TagNote>& notes,
                                      TrackNumberTable& numbers, TagReaderAhead& ahead);

}  // namespace drumo

namespace drumo {

using FromFileNameTable = std::array<FromFileName, MusicFilesCeiling>;

// Fills what the tags left of files 1..count from their names
// (FillFromFileName: the title, the artist and title of "Artist - Title",
// the track and disc number) and says, file k's in slot k - 1, which fields
// the name gave.
FromFileNameTable FillFromFileNames(const NameTable& names, TrackTextTable& texts,
                                    TrackNumberTable& numbers);

}  // namespace drumo
