// System calls for tests of the record-file layer and the directory search:
// every call is recorded and still reaches the real file or folder, unless
// the plan makes it fail. Failures carry the system's own codes: errno
// values on POSIX, GetLastError codes on Windows (SystemCode picks one).
#pragma once

#include "platform/files.h"
#include "platform/find.h"

#include <string>
#include <vector>

namespace drumo::test {

// The code a system reports for one situation: the errno value on POSIX,
// the GetLastError code on Windows.
constexpr int SystemCode([[maybe_unused]] int posixErrno, [[maybe_unused]] int windowsError)
{
#ifdef _WIN32
    return windowsError;
#else
    return posixErrno;
#endif
}

// Which file call fails and how; the others go to the system. A rewrite
// checks the existing file (opened without truncating), creates a new file
// beside it, writes, flushes and closes it and moves it over the old one;
// on POSIX it flushes the folder as well, after the move and before the
// close.
struct FaultPlan {
    int checkError = 0;        // opening the existing file for the check is refused with this code
    int openError = 0;         // the new file's create is refused with this code; 0: the real one
    long failingWrite = 0;     // the write request that fails, counting from 1; 0: none
    int writeError = 0;        // that write fails with this code, or stores 0 bytes when 0
    bool failOnce = false;     // only that request fails; false: it and every later one
    int flushError = 0;        // the new file's flush (fsync; FlushFileBuffers) is refused
    int folderFlushError = 0;  // POSIX: the folder's fsync is refused with this code
    int moveError = 0;         // the move over the old file (rename; MoveFileExW) is refused
    int moveFailures = 0;      // moves refused before one goes through; 0: every one
    int closeError = 0;        // a close releases the file, then fails with this code
    int unlinkError = 0;       // removals (unlink; DeleteFileW) are refused with this code
    unsigned writeDelayMicroseconds = 0;  // each write request waits this long first
};

// What the record-file layer asked of the system while a guard was in place.
struct CallLog {
    int checks = 0;          // of what is at the bound name: one a rewrite
    int opens = 0;           // every open: the check, the create, the folder
    int creates = 0;         // of the new file
    std::string createPath;  // of the last create, as handed to the system
    long writes = 0;         // write requests, failed ones included
    long writesNotOfOneByte = 0;
    int flushes = 0;               // of the new file
    int folderFlushes = 0;         // POSIX: of the folder
    int moves = 0;                 // failed ones included
    std::string moveFrom, moveTo;  // of the last move
    int closes = 0;
    int unlinks = 0;                  // removals (unlink; DeleteFileW)
    std::vector<std::string> events;  // "create", "write", "flush", "move", "folder-flush",
                                      // "close", "unlink", in order; each write
                                      // once for a run of them
#ifdef _WIN32
    // The arguments of the last create.
    unsigned long openAccess = 0;
    unsigned long openShare = 0;
    unsigned long openDisposition = 0;
    unsigned long openAttributes = 0;
    bool openSecurityOrTemplate = false;  // either one given
    unsigned long moveFlags = 0;
#else
    int openFlags = 0;      // of the last create
    unsigned openMode = 0;  // of the last create
#endif
};

// Puts the recording calls with `plan` in place for its lifetime, starting a
// new log, and restores the calls in use before (the system's) afterwards.
// File variables bound meanwhile keep the recording calls until closed.
class FaultGuard {
public:
    explicit FaultGuard(const FaultPlan& plan = {});
    ~FaultGuard();
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

private:
    const FileCalls* previous_;
};

// The calls made since the last FaultGuard was put in place.
const CallLog& Calls();

// Which directory-search call fails; the others go to the system.
struct SearchFaultPlan {
    int startError = 0;    // the search's start (opendir; FindFirstFileW) is refused with this code
    long failingRead = 0;  // the entry request that fails, counting from 1; 0: none
    int readError = 0;     // that request delivers no entry with this code
};

// What the directory search asked of the system while a guard was in place.
// An entry request is a readdir; on Windows FindFirstFileW makes the first
// one of a search (so it counts as a start and a read) and FindNextFileW the
// others.
struct SearchLog {
    int starts = 0;  // opendir; FindFirstFileW
    int opened = 0;  // starts that gave the search a handle
    long reads = 0;  // entry requests
    int closes = 0;  // closedir; FindClose
};

// Puts the recording search calls with `plan` in place for its lifetime,
// starting a new log, and restores the calls in use before afterwards.
class SearchFaultGuard {
public:
    explicit SearchFaultGuard(const SearchFaultPlan& plan = {});
    ~SearchFaultGuard();
    SearchFaultGuard(const SearchFaultGuard&) = delete;
    SearchFaultGuard& operator=(const SearchFaultGuard&) = delete;

private:
    const SearchCalls* previous_;
};

// The search calls made since the last SearchFaultGuard was put in place.
const SearchLog& SearchCallsMade();

}  // namespace drumo::test
