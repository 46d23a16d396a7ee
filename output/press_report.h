// One press with an account of what it took and wrote.
#pragma once

#include "itdb/image.h"
#include "output/press.h"
#include "scan/scan.h"
#include "tags/client.h"

#include <cstddef>
#include <string>
#include <vector>

namespace drumo {

// What one press took and wrote: the name table as the scan left it, the
// texts and numbers read from the files (all empty without --tags), with
// what of them came from the files' names rather than tags, what happened
// to the files whose tags the reader gave no answer for, and the number of
// bytes the database file was given.
struct PressReport {
    NameTable names;
    TrackTextTable texts;
    TrackNumberTable numbers;
    FromFileNameTable fromFileName;
    std::vector<TagNote> tagNotes;
    std::size_t length = 0;
};

// Runs one press as CreateDatabase() does and fills `report` on the way:
// the names once the scan is done (so also when the writing then fails),
// the texts once the tags are read, the length once the file is written.
void CreateDatabase(const PressOptions& options, PressReport& report);

// The database file's full path below the current folder, as this system
// spells it (the relative path alone when the current folder cannot be
// read). Touches no file.
std::string DatabaseFilePath();

}  // namespace drumo
