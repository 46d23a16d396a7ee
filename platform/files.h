// Files of fixed-size records: bind a path, create (or truncate) with a
// record size, write one record per request, close, and the check that
// raises EInOutError for the code a step recorded. The backend follows the
// target system: platform/posix/ (open, write, close) or platform/win32/
// (CreateFileA, WriteFile, CloseHandle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace drumo {

// The system calls the record-file routines make; each backend defines them
// in its calls.h. Tests put calls of their own in place to provoke failures
// or to count the calls; the routines are the same.
struct FileCalls;

// Makes `calls` the calls that file variables bound from now on make
// (nullptr: the system's) and returns the ones before. A file variable keeps
// the calls it was bound with, so the file is closed by the calls that
// opened it.
const FileCalls* SetFileCalls(const FileCalls* calls);

// An open file of the system: a descriptor, or a Windows HANDLE.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// A file variable. Closed when it goes out of scope while still open.
struct TFile {
    std::string path;                  // as the system takes it
    const FileCalls* calls = nullptr;  // the calls bound with the path
    FileHandle handle = kNoFile;       // the open file, kNoFile when closed
    std::size_t recordSize = 0;
    int ioResult = 0;                  // code recorded by the last step, 0 when none

    TFile() = default;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile();
};

// Binds the path to the file variable, with the calls in use; touches no
// file. The path separates its folders with "\" as Windows writes it; on
// POSIX each "\" becomes "/".
void AssignFile(TFile& file, std::string path);
// Opens the bound file for reading and writing, created when missing and
// cut to length 0 when present, shared for reading and writing (POSIX: mode
// 0666 before the umask). On refusal the file stays closed and the system's
// code is recorded. On POSIX a write beyond the process's file-size limit
// then fails with a code (223) rather than ending the program: SIGXFSZ is
// ignored unless the program handles it itself.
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
