// One press with an account of what it took and wrote.
#pragma once

#include "output/press.h"
#include "scan/scan.h"

#include <cstddef>
#include <string>

namespace drumo {

// What one press took and wrote: the name table as the scan left it and the
// number of bytes the database file was given.
struct PressReport {
    NameTable names;
    std::size_t length = 0;
};

// Runs one press as CreateDatabase() does and fills `report` on the way:
// the names once the scan is done (so also when the writing then fails),
// the length once the file is written.
void CreateDatabase(PressReport& report);

// The database file's full path below the current folder, as this system
// spells it (the relative path alone when the current folder cannot be
// read). Touches no file.
std::string DatabaseFilePath();

}  // namespace drumo
