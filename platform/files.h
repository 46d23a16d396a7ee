// Files of fixed-size records: bind a path, create (or truncate) with a
// record size, write one record per request, close, and the check that
// raises EInOutError for the code a step recorded.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace drumo {

// The system calls the record-file routines make. Tests replace them
// through SetFileCalls to provoke failures; the routines are the same.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* buffer, std::size_t count);
    int (*close)(int fd);
    int (*ftruncate)(int fd, off_t length);
    int (*unlink)(const char* path);
};

// The calls of the running system.
const FileCalls& PosixFileCalls();
// Makes `calls` the calls in use (nullptr: the system's) and returns the
// ones in use before.
const FileCalls* SetFileCalls(const FileCalls* calls);

// A file variable. Closed when it goes out of scope while still open.
struct TFile {
    std::string path;
    int handle = -1;            // open descriptor, -1 when closed
    std::size_t recordSize = 0;
    int ioResult = 0;           // code recorded by the last step, 0 when none

    TFile() = default;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile();
};

// Binds the path to the file variable; touches no file.
void AssignFile(TFile& file, std::string path);
// Opens the bound file for reading and writing, created when missing and
// cut to length 0 when present (mode 0666 before the umask). On refusal the
// file stays closed and the system's code is recorded. A write beyond the
// process's file-size limit then fails with a code (223) rather than ending
// the program: SIGXFSZ is ignored unless the program handles it itself.
void Rewrite(TFile& file, std::size_t recordSize);
// One unbuffered write request of one record taken from `record`. Records
// the code of a refused write, or ioDiskFull when the request stored less.
void BlockWrite(TFile& file, const void* record);
// Closes the file; records ioCloseRefused when the system refuses.
void CloseFile(TFile& file);
// Cuts an open file back to length 0 and closes it, keeping the recorded
// code; used to leave an empty file rather than a torn one. When the cut is
// refused the file is removed instead: no file is safer than a torn one.
void DiscardFile(TFile& file);
// Raises EInOutError when the step before recorded a code, clearing it.
void CheckInOut(TFile& file);

}  // namespace drumo
