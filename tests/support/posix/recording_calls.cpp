// Recording calls over POSIX: failures set errno as the system would.
#include "tests/support/recording_calls.h"

#include "platform/files_backend.h"
#include "platform/posix/calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace drumo::test::detail {

namespace {

// An fsync gets only a descriptor, so its kind has to be asked of the system. If fstat fails, the
// descriptor counts as a file.
bool IsFolder(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

int RecordedLstat(const char* path, struct stat* st)
{
    ++gLog.checks;
    return SystemFileCalls().lstat(path, st);
}

// Sorts opens by their flags: O_CREAT means the new file, O_DIRECTORY without it the folder, and
// anything else the check of the existing file. A folder open is counted but never refused by the
// plan.
int RecordedOpen(const char* path, int flags, mode_t mode)
{
    ++gLog.opens;
    const bool create = (flags & O_CREAT) != 0;
    const bool folder = (flags & O_DIRECTORY) != 0;
    if (create) {
        ++gLog.creates;
        gLog.createPath = path;
        gLog.openFlags = flags;
        gLog.openMode = mode;
        Note("create");
        if (gPlan.openError != 0) {
            errno = gPlan.openError;
            return -1;
        }
    } else if (!folder && gPlan.checkError != 0) {
        errno = gPlan.checkError;
        return -1;
    }
    return SystemFileCalls().open(path, flags, mode);
}

// The request is logged before the plan is asked, so its number starts at 1 and failed requests
// count too. A planned failure writes nothing to the file.
ssize_t RecordedWrite(int fd, const void* buffer, std::size_t count)
{
    ++gLog.writes;
    Note("write");
    if (count != 1)
        ++gLog.writesNotOfOneByte;
    if (gPlan.writeDelayMicroseconds != 0)
        usleep(gPlan.writeDelayMicroseconds);
    if (WriteFails(gLog.writes)) {
        // Returns 0 without touching errno: a write that stored nothing but reported no error.
        if (gPlan.writeError == 0)
            return 0;
        errno = gPlan.writeError;
        return -1;
    }
    return SystemFileCalls().write(fd, buffer, count);
}

int RecordedFsync(int fd)
{
    const bool folder = IsFolder(fd);
    // The conditional picks the counter itself, so the increment lands in the log.
    ++(folder ? gLog.folderFlushes : gLog.flushes);
    Note(folder ? "folder-flush" : "flush");
    const int error = folder ? gPlan.folderFlushError : gPlan.flushError;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return SystemFileCalls().fsync(fd);
}

// Both paths are logged before any refusal, so the log shows what a failed move attempted. A
// refused move leaves both files where they were.
int RecordedRename(const char* from, const char* to)
{
    ++gLog.moves;
    gLog.moveFrom = from;
    gLog.moveTo = to;
    Note("move");
    if (MoveFails(gLog.moves)) {
        errno = gPlan.moveError;
        return -1;
    }
    return SystemFileCalls().rename(from, to);
}

int RecordedClose(int fd)
{
    ++gLog.closes;
    Note("close");
    // The real close comes first, so a planned failure leaks no descriptor. If the system's own
    // close fails, its result and errno are passed on instead of the plan's.
    const int result = SystemFileCalls().close(fd);
    if (gPlan.closeError != 0 && result == 0) {
        // As Linux does on a failed close: the descriptor is gone all the same.
        errno = gPlan.closeError;
        return -1;
    }
    return result;
}

int RecordedUnlink(const char* path)
{
    ++gLog.unlinks;
    Note("unlink");
    if (gPlan.unlinkError != 0) {
        errno = gPlan.unlinkError;
        return -1;
    }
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
    // Only real handles count as opened, so a test can compare this count with the closes to see
    // whether each handle was given back.
    if (dir != nullptr)
        ++gSearchLog.opened;
    return dir;
}

dirent* RecordedReaddir(DIR* dir)
{
    // Readdir returns null both at the end of a folder and on failure; only errno tells them
    // apart, so the planned code is set before returning. The request that meets the end counts as
    // a read as well.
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

// Initialized by position, so the order must match the members of FileCalls. The tables have
// static storage, so references to them stay valid after a guard is gone.
const FileCalls kRecordedCalls{RecordedLstat,  RecordedOpen,  RecordedWrite, RecordedFsync,
                               RecordedRename, RecordedClose, RecordedUnlink};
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
