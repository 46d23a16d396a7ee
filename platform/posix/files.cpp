// Record files over open, write, fsync, rename and close: one write per
// record into a new file beside the bound one, which replaces it once
// flushed; the errno of a refused call reported with the Windows code of
// its meaning.
#include "platform/files.h"

#include "platform/errors.h"
#include "platform/files_backend.h"
#include "platform/posix/beside.h"
#include "platform/posix/calls.h"
#include "platform/posix/errno_codes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace drumo {

namespace {

const FileCalls kPosixCalls{
    [](const char* path, struct stat* st) { return ::lstat(path, st); },
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); },
    [](int fd) { return ::fsync(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
    [](int fd) { return ::close(fd); },
    [](const char* path) { return ::unlink(path); },
};

// Records a refused call: the code of its meaning, and the errno itself.
void RecordErrno(TFile& file, int err)
{
    file.ioResult = ErrorCodeFromErrno(err);
    file.systemError = err;
}

int DescriptorOf(const TFile& file)
{
    return static_cast<int>(file.handle);
}

// By default SIGXFSZ ends the process in the middle of the file; ignored,
// the refused write fails with EFBIG and is reported like any other.
void IgnoreFileSizeSignal()
{
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

const FileCalls& SystemFileCalls()
{
    return kPosixCalls;
}

std::string SystemPath(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// Closes the new file and removes it; the bound file is left as it was.
void GiveUpNewFile(TFile& file)
{
    const int fd = static_cast<int>(std::exchange(file.handle, kNoFile));
    file.calls->unlink(file.newPath.c_str());
    NewFileGone();
    file.calls->close(fd);
    file.newPath.clear();
}

void ReleaseFile(TFile& file)
{
    GiveUpNewFile(file);
}

void Rewrite(TFile& file, std::size_t recordSize)
{
    StartRewrite(file, recordSize);
    IgnoreFileSizeSignal();
    if (const int refusal = CreateRefusal(*file.calls, file.path); refusal != 0) {
        RecordErrno(file, refusal);
        return;
    }
    RemoveLeftNewFiles(*file.calls, file.path);
    const int fd = CreateNewFile(*file.calls, file.path, file.newPath);
    if (fd < 0) {
        RecordErrno(file, errno);
        return;
    }
    file.handle = fd;
}

void BlockWrite(TFile& file, const void* record)
{
    if (file.handle == kNoFile) {
        RecordErrno(file, EBADF);
        return;
    }
    ssize_t written;
    do {
        written = file.calls->write(DescriptorOf(file), record, file.recordSize);
    } while (written < 0 && errno == EINTR);
    if (written < 0)
        RecordErrno(file, errno);
    else if (static_cast<std::size_t>(written) < file.recordSize)
        file.ioResult = ioDiskFull;
}

namespace {

// Flushes the folder of `path`, so that the replacement outlasts a pulled
// card; 0 or the errno of the refusal. A folder that cannot be opened for
// it (searchable, not readable) or a file system that cannot flush a
// folder is passed over.
int FlushFolderOf(const FileCalls& calls, const std::string& path)
{
    int dir;
    do {
        dir = calls.open(FolderOf(path, '/').c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    } while (dir < 0 && errno == EINTR);
    if (dir < 0)
        return 0;
    int error = 0;
    if (calls.fsync(dir) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    calls.close(dir);
    return error;
}

}  // namespace

void CloseFile(TFile& file)
{
    if (file.handle == kNoFile) {
        RecordErrno(file, EBADF);
        return;
    }
    // Flushed, then in place; until the rename the bound file is as it was.
    // The descriptor stays open (and the lock held) up to the rename, so
    // that no other rewrite takes the file for one left behind.
    const int fd = DescriptorOf(file);
    int error = 0;
    do {
        error = file.calls->fsync(fd) == 0 ? 0 : errno;
    } while (error == EINTR);
    if (error == 0 && file.calls->rename(file.newPath.c_str(), file.path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        RecordErrno(file, error);
        GiveUpNewFile(file);
        return;
    }
    NewFileGone();
    file.newPath.clear();
    file.handle = kNoFile;
    if (const int folderError = FlushFolderOf(*file.calls, file.path); folderError != 0)
        RecordErrno(file, folderError);
    // The descriptor is released even when close reports an error.
    if (file.calls->close(fd) != 0 && file.ioResult == 0)
        file.ioResult = ioCloseRefused;
}

void DiscardFile(TFile& file)
{
    if (file.handle == kNoFile)
        return;
    GiveUpNewFile(file);
}

}  // namespace drumo
