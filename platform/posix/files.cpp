// Record files over open, write and close: one write per record, the
// errno of a refused call reported with the Windows code of its meaning.
#include "platform/files.h"

#include "platform/errors.h"
#include "platform/files_backend.h"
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
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); },
    [](int fd) { return ::close(fd); },
    [](int fd, off_t length) { return ::ftruncate(fd, length); },
    [](const char* path) { return ::unlink(path); },
};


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

void ReleaseFile(TFile& file)
{
    file.calls->close(DescriptorOf(file));
}

void Rewrite(TFile& file, std::size_t recordSize)
{
    StartRewrite(file, recordSize);
    IgnoreFileSizeSignal();
    int fd;
    do {
        fd = file.calls->open(file.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        file.ioResult = ErrorCodeFromErrno(errno);
        return;
    }
    file.handle = fd;
}

void BlockWrite(TFile& file, const void* record)
{
    if (file.handle == kNoFile) {
        file.ioResult = ErrorCodeFromErrno(EBADF);
        return;
    }
    ssize_t written;
    do {
        written = file.calls->write(DescriptorOf(file), record, file.recordSize);
    } while (written < 0 && errno == EINTR);
    if (written < 0)
        file.ioResult = ErrorCodeFromErrno(errno);
    else if (static_cast<std::size_t>(written) < file.recordSize)
        file.ioResult = ioDiskFull;
}

void CloseFile(TFile& file)
{
    if (file.handle == kNoFile) {
        file.ioResult = ErrorCodeFromErrno(EBADF);
        return;
    }
    // The descriptor is released even when close reports an error.
    const int fd = static_cast<int>(std::exchange(file.handle, kNoFile));
    if (file.calls->close(fd) != 0)
        file.ioResult = ioCloseRefused;
}

void DiscardFile(TFile& file)
{
    if (file.handle == kNoFile)
        return;
    const int fd = static_cast<int>(std::exchange(file.handle, kNoFile));
    // Only a regular file can be torn; a device or a pipe is left alone.
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool cut = file.calls->ftruncate(fd, 0) == 0;
    file.calls->close(fd);
    if (regular && !cut)
        file.calls->unlink(file.path.c_str());
}

}  // namespace drumo
