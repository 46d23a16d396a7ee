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
    return PosixFileCalls().ftruncate(fd, length);
}

const FileCalls kRecordedCalls{RecordedOpen, RecordedWrite, RecordedClose, RecordedTruncate};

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

}  // namespace drumo::test
