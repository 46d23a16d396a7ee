#include "tests/support/fault_calls.h"

#include <cerrno>
#include <cstddef>

namespace drumo::test {

namespace {

FaultPlan gPlan;
CallLog gLog;

int RecordedOpen(const char* path, int flags, mode_t mode)
{
    ++gLog.opens;
    gLog.openFlags = flags;
    gLog.openMode = mode;
    if (gPlan.openErrno != 0) {
        errno = gPlan.openErrno;
        return -1;
    }
    return PosixFileCalls().open(path, flags, mode);
}

bool WriteFails(long number)
{
    if (gPlan.failingWrite == 0)
        return false;
    return gPlan.failOnce ? number == gPlan.failingWrite : number >= gPlan.failingWrite;
}

ssize_t RecordedWrite(int fd, const void* buffer, std::size_t count)
{
    ++gLog.writes;
    if (count != 1)
        ++gLog.writesNotOfOneByte;
    if (WriteFails(gLog.writes)) {
        if (gPlan.writeErrno == 0)
            return 0;
        errno = gPlan.writeErrno;
        return -1;
    }
    return PosixFileCalls().write(fd, buffer, count);
}

int RecordedClose(int fd)
{
    ++gLog.closes;
    const int result = PosixFileCalls().close(fd);
    if (gPlan.closeErrno != 0 && result == 0) {
        // As Linux does on a failed close: the descriptor is gone all the same.
        errno = gPlan.closeErrno;
        return -1;
    }
    return result;
}

int RecordedTruncate(int fd, off_t length)
{
    ++gLog.truncates;
    if (gPlan.truncateErrno != 0) {
        errno = gPlan.truncateErrno;
        return -1;
    }
    return PosixFileCalls().ftruncate(fd, length);
}

int RecordedUnlink(const char* path)
{
    ++gLog.unlinks;
    return PosixFileCalls().unlink(path);
}

const FileCalls kRecordedCalls{RecordedOpen, RecordedWrite, RecordedClose, RecordedTruncate,
                               RecordedUnlink};

SearchFaultPlan gSearchPlan;
SearchLog gSearchLog;

DIR* RecordedOpendir(const char* folder)
{
    ++gSearchLog.opendirs;
    if (gSearchPlan.opendirErrno != 0) {
        errno = gSearchPlan.opendirErrno;
        return nullptr;
    }
    return PosixSearchCalls().opendir(folder);
}

dirent* RecordedReaddir(DIR* dir)
{
    ++gSearchLog.readdirs;
    if (gSearchPlan.failingRead != 0 && gSearchLog.readdirs >= gSearchPlan.failingRead) {
        errno = gSearchPlan.readErrno;
        return nullptr;
    }
    return PosixSearchCalls().readdir(dir);
}

int RecordedClosedir(DIR* dir)
{
    ++gSearchLog.closedirs;
    return PosixSearchCalls().closedir(dir);
}

const SearchCalls kRecordedSearchCalls{RecordedOpendir, RecordedReaddir, RecordedClosedir};

}  // namespace

FaultGuard::FaultGuard(const FaultPlan& plan)
{
    gPlan = plan;
    gLog = CallLog{};
    previous_ = SetFileCalls(&kRecordedCalls);
}

FaultGuard::~FaultGuard()
{
    SetFileCalls(previous_);
}

const CallLog& Calls()
{
    return gLog;
}

SearchFaultGuard::SearchFaultGuard(const SearchFaultPlan& plan)
{
    gSearchPlan = plan;
    gSearchLog = SearchLog{};
    previous_ = SetSearchCalls(&kRecordedSearchCalls);
}

SearchFaultGuard::~SearchFaultGuard()
{
    SetSearchCalls(previous_);
}

const SearchLog& SearchCallsMade()
{
    return gSearchLog;
}

}  // namespace drumo::test
