// The parts of a rewrite on POSIX around the writing itself: the check of
// what a create would refuse, the clean-up of new files that earlier
// rewrites left, the new file's create with its lock, and the signal
// handlers that remove it when the program is ended meanwhile.
#pragma once

#include "platform/files.h"

#include <string>

namespace drumo {

// The errno value with which creating (or truncating) the file at `path`
// would be refused, 0 when it would not. A link at the name is not
// followed: it is what the rewrite replaces.
int CreateRefusal(const FileCalls& calls, const std::string& path);

// Removes every new file beside `path` that no rewrite holds any more.
void RemoveLeftNewFiles(const FileCalls& calls, const std::string& path);

// Creates a new file beside `path`, locked, and stores its path in
// `newPath`. Returns its descriptor, or -1 with errno set. From then on
// until NewFileGone, SIGTERM, SIGINT and SIGHUP remove it before they end
// the program.
int CreateNewFile(const FileCalls& calls, const std::string& path, std::string& newPath);

// The new file is in place or removed: the signals act as before.
void NewFileGone();

}  // namespace drumo
