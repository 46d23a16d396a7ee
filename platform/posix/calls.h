// The POSIX calls behind the directory search and the record files. Each
// search record and each file variable keeps the table it was started or
// bound with; tests put tables of their own in place (SetSearchCalls,
// SetFileCalls) that provoke failures with errno values.
#pragma once

#include "platform/files.h"
#include "platform/find.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace drumo {

struct SearchCalls {
    DIR* (*opendir)(const char* folder);
    dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
};

// A rewrite: lstat (the check of what is at the bound name), open (the check of an existing file,
// the new file's create with O_CREAT | O_EXCL, the folder for its flush), write, fsync (the new
// file, then the folder), rename (the new file over the bound one), close,
// and unlink (a new file given up, or left by an earlier rewrite).
struct FileCalls {
    int (*lstat)(const char* path, struct stat* st);
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* buffer, std::size_t count);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);
    int (*unlink)(const char* path);
};

// The system's own calls: SystemSearchCalls() and SystemFileCalls() in
// platform/files_backend.h.

// Whether `name` matches the wildcard pattern as the search does: "*" and
// "?", ASCII letters compared without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace drumo
