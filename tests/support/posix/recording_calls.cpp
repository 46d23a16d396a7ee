// Recording calls over POSIX: failures set errno as the system would.
#include "tests/support/recording_calls.h"

#include "platform/files_backend.h"
#include "platform/posix/calls.h"

#include <cerrno>
#include <cstddef>

namespace drumo::test::detail {

namespace {

int RecordedOpen(const char* path, int flags, mode_t mode)
{
    // Counted before the plan is consulted, so a refused open shows in the log too.
    ++gLog.opens;
    gLog.openPath = path;
    gLog.openFlags = flags;
    gLog.openMode = mode;
    if (gPlan.openError != 0) {
        errno = gPlan.openError;
        return -1;
    }
    return SystemFileCalls().open(path, flags, mode);
}

ssize_t RecordedWrite(int fd, const void* buffer, std::size_t count)
{
    ++gLog.writes;
    if (count != 1)
        ++gLog.writesNotOfOneByte;
    // The counter is already raised, so the first request has number 1, as failingWrite counts.
    if (WriteFails(gLog.writes)) {
        // Nothing reaches the file and errno is left alone: the caller sees a short write, not an
        // error.
        if (gPlan.writeError == 0)
            return 0;
        errno = gPlan.writeError;
        return -1;
    }
    return SystemFileCalls().write(fd, buffer, count);
}

int RecordedClose(int fd)
{
    ++gLog.closes;
    // The real close runs even when a failure is planned, so the descriptor is released. If it
    // fails by itself, its own result and errno are passed on.
    const int result = SystemFileCalls().close(fd);
    if (gPlan.closeError != 0 && result == 0) {
        // As Linux does on a failed close: the descriptor is gone all the same.
        errno = gPlan.closeError;
        return -1;
    }
    return result;
}

int RecordedTruncate(int fd, off_t length)
{
    ++gLog.truncates;
    // Refused before the system is asked, so the file keeps its length.
    if (gPlan.cutError != 0) {
        errno = gPlan.cutError;
        return -1;
    }
    return SystemFileCalls().ftruncate(fd, length);
}

int RecordedUnlink(const char* path)
{
    ++gLog.unlinks;
    return SystemFileCalls().unlink(path);
}

DIR* RecordedOpendir(const char* folder)
{
    ++gSearchLog.starts;
    if (gSearchPlan.startError != 0) {
        errno = gSearchPlan.startError;
        return nullptr;
    }
    DIR* dir = SystemSearchCalls().opendir(folder);
    if (dir != nullptr)
        ++gSearchLog.opened;
    return dir;
}

dirent* RecordedReaddir(DIR* dir)
{
    // readdir returns null both at the end and on an error, and only errno tells them apart. A
    // readError of 0 therefore looks like the end of the folder.
    if (ReadFails(++gSearchLog.reads)) {
        errno = gSearchPlan.readError;
        return nullptr;
    }
    return SystemSearchCalls().readdir(dir);
}

int RecordedClosedir(DIR* dir)
{
    ++gSearchLog.closes;
    return SystemSearchCalls().closedir(dir);
}

// Filled by position, so the order must follow that of FileCalls.
const FileCalls kRecordedCalls{RecordedOpen, RecordedWrite, RecordedClose, RecordedTruncate,
                               RecordedUnlink};
const SearchCalls kRecordedSearchCalls{RecordedOpendir, RecordedReaddir, RecordedClosedir};

}  // namespace

const FileCalls& RecordingFileCalls()
{
    return kRecordedCalls;
}

const SearchCalls& RecordingSearchCalls()
{
    return kRecordedSearchCalls;
}

}  // namespace drumo::test::detail
