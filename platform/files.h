// Files of fixed-size records: bind a path, rewrite with a record size,
// write one record per request, close, and the check that raises
// EInOutError for the code a step recorded. A rewrite never touches the
// bound file until its close: the records go into a new file beside it,
// which the close flushes and then puts in the bound file's place in one
// step. The backend follows the target system: platform/posix/ (open,
// write, fsync, rename) or platform/win32/ (CreateFileW, WriteFile,
// FlushFileBuffers, MoveFileExW).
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

// A file variable. Discarded (see DiscardFile) when it goes out of scope
// while still open.
struct TFile {
    std::string path;                  // as the system takes it
    std::string newPath;               // the new file beside it while open, else empty
    const FileCalls* calls = nullptr;  // the calls bound with the path
    FileHandle handle = kNoFile;       // the open file, kNoFile when closed
    std::size_t recordSize = 0;
    int ioResult = 0;          // code recorded by the last step, 0 when none
    int systemError = 0;       // POSIX: the errno ioResult was mapped from, else 0
    std::uint64_t length = 0;  // the length the writer means to give it, 0: not said

    TFile() = default;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile();
};

// A path written with "\" between its folders, as the system takes it:
// on POSIX each "\" becomes "/", on Windows it stays.
std::string SystemPath(std::string path);

// Binds the path to the file variable, with the calls in use; touches no
// file. The path separates its folders with "\" as Windows writes it; on
// POSIX each "\" becomes "/".
void AssignFile(TFile& file, std::string path);
// Checks first what creating (or truncating) the bound file would refuse,
// without following a link at its name, and records that code: a missing
// folder, a folder at the name, a read-only file (on Windows also a hidden
// or system one), a read-only medium, a file held without sharing. Then
// removes the new files that earlier rewrites of the same file left behind
// (a killed process, a pulled card) unless another rewrite still holds one,
// and opens a new, uniquely named file beside the bound one for reading and
// writing, held so that no other rewrite removes it (POSIX: mode 0666
// before the umask, a lock; Windows: no FILE_SHARE_DELETE). The bound file
// is not touched. On refusal the file stays closed and the system's code is
// recorded. While it is open, SIGTERM, SIGINT and SIGHUP (on Windows the
// console's Ctrl+C, Ctrl+Break and close) remove the new file before they
// end the program as they would have. On POSIX a write beyond the
// process's file-size limit fails with a code (223) rather than ending the
// program: SIGXFSZ is ignored unless the program handles it itself.
void Rewrite(TFile& file, std::size_t recordSize);
// One unbuffered write request of one record taken from `record`. Records
// the code of a refused write, or ioDiskFull when the request stored less.
void BlockWrite(TFile& file, const void* record);
// Flushes the new file to the medium, puts it in place of the bound file in
// one step (a link at the bound name is replaced, never followed) and closes
// it; on POSIX the folder is flushed too. Returns only once all of that has
// returned. A refused flush or replacement records the system's code and
// leaves the bound file as it was, the new one removed (on Windows a
// replacement refused as denied or shared is tried again for a while
// first); a refused close records ioCloseRefused. A failure after the
// replacement (the folder's flush, on POSIX the close) is recorded with
// the new file in place.
void CloseFile(TFile& file);
// Closes and removes the new file of an open rewrite, keeping the recorded
// code: the bound file stays as it was. A file variable that goes out of
// scope while open is discarded so.
void DiscardFile(TFile& file);
// Raises EInOutError when the step before recorded a code, clearing it; the
// error carries the system's error number and the file's length as well.
void CheckInOut(TFile& file);

}  // namespace drumo
