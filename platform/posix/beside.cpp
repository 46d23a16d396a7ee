// Around a rewrite on POSIX: what a create would refuse, the new files that
// earlier rewrites left, the new file's create and lock, and the signals
// that must not leave it behind.
#include "platform/posix/beside.h"

#include "platform/files_backend.h"
#include "platform/posix/calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace drumo {

namespace {

// Takes a write lock on the whole open file, or tells whether it could
// (`wait`: waits while another holds it). The lock belongs to the open
// file, not to the process, so that a rewrite's own clean-up is held off
// as well as another program's, and it goes with the last descriptor.
bool LockWhole(int fd, bool wait)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// ---------------------------------------------------------------------------
// The signals that end a program and can be caught: while a new file is
// open, each removes it and then ends the program as its default would.

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The new file's path, for the handler: set while the signals are blocked.
char gNewFile[PATH_MAX];
volatile sig_atomic_t gNewFileSet = 0;
struct sigaction gBefore[kEndingSignalCount];
bool gTaken[kEndingSignalCount] = {};

extern "C" void RemoveNewFileAndEnd(int signal)
{
    // Only async-signal-safe calls: unlink, then the signal again, which
    // SA_RESETHAND has handed back to its default and SA_NODEFER lets in.
    const int saved = errno;
    if (gNewFileSet != 0)
        unlink(gNewFile);
    raise(signal);
    errno = saved;
}

sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals)
        sigaddset(&set, signal);
    return set;
}

// Takes each signal that the program leaves at its default; one it ignores
// or handles itself stays as it is.
void TakeEndingSignals()
{
    for (int i = 0; i < kEndingSignalCount; ++i) {
        gTaken[i] = false;
        if (sigaction(kEndingSignals[i], nullptr, &gBefore[i]) != 0 ||
            (gBefore[i].sa_flags & SA_SIGINFO) != 0 || gBefore[i].sa_handler != SIG_DFL)
            continue;
        struct sigaction handler {};
        handler.sa_handler = RemoveNewFileAndEnd;
        handler.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&handler.sa_mask);
        gTaken[i] = sigaction(kEndingSignals[i], &handler, nullptr) == 0;
    }
}

void GiveBackEndingSignals()
{
    for (int i = 0; i < kEndingSignalCount; ++i) {
        if (gTaken[i])
            sigaction(kEndingSignals[i], &gBefore[i], nullptr);
        gTaken[i] = false;
    }
}

unsigned long gNewFiles = 0;  // new files this process has named

}  // namespace

int CreateRefusal(const FileCalls& calls, const std::string& path)
{
    struct stat st {};
    if (calls.lstat(path.c_str(), &st) != 0)
        // No file at the name: the create in its folder tells the rest.
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return 0;  // a link, a device, a pipe: replaced, never opened
    // Opened as the create would open it, without truncating it and
    // without waiting for a lease or a lock.
    int fd;
    do {
        fd = calls.open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ELOOP ? 0 : errno;  // replaced by a link meanwhile
    calls.close(fd);
    return 0;
}

void RemoveLeftNewFiles(const FileCalls& calls, const std::string& path)
{
    const std::string folder = FolderOf(path, '/');
    const std::string name = NameOf(path, '/');
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsNewFileOf(entry->d_name, name))
            continue;
        const std::string left = folder + "/" + entry->d_name;
        // A file that no rewrite holds locked any more; what is not a
        // regular file (a link, a device) is left alone, and never opened.
        struct stat before {};
        if (lstat(left.c_str(), &before) != 0 || !S_ISREG(before.st_mode))
            continue;
        const int fd = open(left.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockWhole(fd, false))
            calls.unlink(left.c_str());
        close(fd);
    }
    closedir(dir);
}

int CreateNewFile(const FileCalls& calls, const std::string& path, std::string& newPath)
{
    // The signals wait until the handler knows the file: a name that was
    // someone else's is never removed.
    const sigset_t ending = EndingSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    int fd = -1;
    int error = 0;
    for (;;) {
        newPath = NewFilePath(path, static_cast<unsigned long>(getpid()), ++gNewFiles);
        do {
            fd = calls.open(newPath.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == EEXIST)
            continue;  // a name left by a process of the same number
        if (fd < 0) {
            error = errno;
            newPath.clear();
            break;
        }
        // Another rewrite's clean-up may have taken the file before the
        // lock: then it is gone, and a new one is made.
        const bool locked = LockWhole(fd, true);
        struct stat st {};
        if (locked && fstat(fd, &st) == 0 && st.st_nlink == 0) {
            calls.close(fd);
            continue;
        }
        if (newPath.size() < sizeof gNewFile) {
            std::memcpy(gNewFile, newPath.c_str(), newPath.size() + 1);
            gNewFileSet = 1;
            TakeEndingSignals();
        }
        break;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void NewFileGone()
{
    gNewFileSet = 0;
    GiveBackEndingSignals();
}

}  // namespace drumo
