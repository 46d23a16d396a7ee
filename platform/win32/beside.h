// The parts of a rewrite on Windows around the writing itself: the check of
// what a create would refuse, the clean-up of new files that earlier
// rewrites left, the new file's create, and the console handler that
// removes it when the program is ended meanwhile.
#pragma once

#include "platform/files.h"

#include <windows.h>

#include <string>

namespace drumo {

// The code with which creating (or truncating) the file at `path` would be
// refused, 0 when it would not. A link at the name is not followed: it is
// what the rewrite replaces.
int CreateRefusal(const FileCalls& calls, const std::string& path);

// Removes every new file beside `path` that no rewrite holds open.
void RemoveLeftNewFiles(const FileCalls& calls, const std::string& path);

// Creates a new file beside `path`, held without FILE_SHARE_DELETE, and
// stores its path in `newPath`. Returns its handle, or INVALID_HANDLE_VALUE
// with the code for GetLastError.
HANDLE CreateNewFile(const FileCalls& calls, const std::string& path, std::string& newPath);

// From Watch until Unwatch, the console's Ctrl+C, Ctrl+Break and close
// close `handle` (unless INVALID_HANDLE_VALUE) and remove the file at
// `path` before the program ends as it would have. Unwatch never returns
// when the handler has taken them first: the program is ending.
void Watch(HANDLE handle, const std::wstring& path);
void Unwatch();

}  // namespace drumo
