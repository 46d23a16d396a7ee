// Between the record files' shared bookkeeping (files.cpp) and the backend
// of the target system (posix/files.cpp, win32/files.cpp): what each asks
// of the other.
#pragma once

#include "platform/files.h"

#include <cstddef>
#include <string>

namespace drumo {

// The backend's: the calls that file variables bound now take.
const FileCalls* CurrentFileCalls();
// The backend's: the path as the system takes it.
std::string SystemPath(std::string path);
// The backend's: closes an open file without recording a code.
void ReleaseFile(TFile& file);

// The start of Rewrite on every system: closes a file still open, gives a
// variable that was never bound the calls in use, and takes the record size.
void StartRewrite(TFile& file, std::size_t recordSize);

}  // namespace drumo
