// Between what the record files and the search share on every system
// (files.cpp, find.cpp) and the backend of the target system (posix/,
// win32/): what each asks of the other.
#pragma once

#include "platform/files.h"
#include "platform/find.h"

#include <cstddef>
#include <string>
#include <string_view>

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
// The backend's: closes an open file and removes its new file, without
// recording a code.
void ReleaseFile(TFile& file);

// The start of Rewrite on every system: closes a file still open, gives a
// variable that was never bound the calls in use, and takes the record size.
void StartRewrite(TFile& file, std::size_t recordSize);

// The folder part of a path ("." when it has none) and its last name,
// split at the last `separator`.
std::string FolderOf(const std::string& path, char separator);
std::string NameOf(const std::string& path, char separator);
// The name of a rewrite's new file beside the file at `path`: the path with
// ".new-PROCESS-NUMBER" appended; PROCESS and NUMBER in decimal.
std::string NewFilePath(const std::string& path, unsigned long process, unsigned long number);
// Whether a folder entry of that name is a new file that some rewrite of
// the file named `name` made beside it.
bool IsNewFileOf(std::string_view entry, std::string_view name);

}  // namespace drumo
