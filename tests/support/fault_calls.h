// File calls for tests of the record-file layer: every call is recorded and
// still reaches the real file, unless the plan makes it fail.
#pragma once

#include "platform/files.h"
#include "platform/find.h"

#include <sys/types.h>

namespace drumo::test {

// Which file call fails and how; the others go to the system.
struct FaultPlan {
    int openErrno = 0;       // open refused with this errno; 0: the real open
    long failingWrite = 0;   // the write request that fails, counting from 1; 0: none
    int writeErrno = 0;      // that write returns -1 with this errno, or stores 0 bytes when 0
    bool failOnce = false;   // only that request fails; false: it and every later one
    int closeErrno = 0;      // close releases the descriptor, then fails with this errno
    int truncateErrno = 0;   // ftruncate refused with this errno; 0: the real ftruncate
};

// What the record-file layer asked of the system while a guard was in place.
struct CallLog {
    int opens = 0;
    int openFlags = 0;            // of the last open
    mode_t openMode = 0;          // of the last open
    long writes = 0;              // write requests, failed ones included
    long writesNotOfOneByte = 0;
    int closes = 0;
    int truncates = 0;
    int unlinks = 0;
};

// Puts the recording calls with `plan` in place for its lifetime, starting a
// new log, and restores the calls in use before (the system's) afterwards.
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
    int opendirErrno = 0;     // opendir refused with this errno; 0: the real opendir
    long failingRead = 0;     // the readdir call that fails, counting from 1; 0: none
    int readErrno = 0;        // that readdir returns no entry with this errno
};

// What the directory search asked of the system while a guard was in place.
struct SearchLog {
    int opendirs = 0;
    long readdirs = 0;
    int closedirs = 0;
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
