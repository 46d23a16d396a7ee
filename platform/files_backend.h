// Between what the record files and the search share on every system
// (files.cpp, find.cpp) and the backend of the target system (posix/,
// win32/): what each asks of the other.
#pragma once

#include "platform/files.h"
#include "platform/find.h"

#include <cstddef>
#include <string>

namespace drumo {

// The backend's: the system's own calls (posix/calls.h, win32/calls.h
// define the tables).
const FileCalls& SystemFileCalls();
const SearchCalls& SystemSearchCalls();

// The calls that file variables bound now take, and that searches started
// now make: the system's, or a test's put in place with SetFileCalls and
// SetSearchCalls.
const FileCalls* CurrentFileCalls();
const SearchCalls* CurrentSearchCalls();
// The backend's: the path as the system takes it.
std::string SystemPath(std::string path);
// The backend's: closes an open file without recording a code.
void ReleaseFile(TFile& file);

// The start of Rewrite on every system: closes a file still open, gives a
// variable that was never bound the calls in use, and takes the record size.
void StartRewrite(TFile& file, std::size_t recordSize);

}  // namespace drumo
