/* A FUSE file system for the tests: the folder BACKING shown at MOUNTPOINT,
 * every call passed through, with faults on request, as a failing card
 * gives them:
 *
 *   faultfs BACKING LOG [FAULT...] -- MOUNTPOINT [FUSE OPTIONS]
 *
 *   writes=N        the write requests after the Nth fail (with write_errno)
 *   write_errno=E   their errno (default EIO; ENOSPC a full card)
 *   vanish=N        after the Nth write request every call fails with EIO,
 *                   as on a card pulled out: nothing more reaches BACKING
 *   fsync_errno=E   every fsync of a file fails with E
 *   vanish_at_fsync the first fsync of a file pulls the card (see vanish)
 *   rename_errno=E  every rename fails with E
 *   write_delay=US  each write request waits US microseconds first
 *
 * Each call that changes BACKING or flushes it is appended to LOG, one a
 * line: "write PATH" (once for a run of writes to one file), "fsync PATH",
 * "fsyncdir PATH", "rename FROM TO", "unlink PATH", "create PATH". Writes
 * go through as they come (no write-back cache), so what BACKING holds
 * when a fault strikes is what a card would keep. */
#define _GNU_SOURCE

#include "faultfs.h"

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

int backing = -1;
FILE *log_file;
static char last_logged[PATH_MAX * 2 + 16];

long fail_writes_after = -1;
int write_errno = EIO;
long vanish_after = -1;
int fsync_errno;
int vanish_at_fsync;
int rename_errno;
long write_delay;

static long writes;
static int vanished;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* The path below BACKING: "." for the root. */
static const char *rel(const char *path)
{
    while (*path == '/')
        ++path;
    return *path ? path : ".";
}

static void note(const char *what, const char *path, const char *to)
{
    char line[sizeof last_logged];
    snprintf(line, sizeof line, "%s %s%s%s\n", what, rel(path), to ? " " : "", to ? rel(to) : "");
    pthread_mutex_lock(&lock);
    if (strncmp(what, "write", 5) != 0 || strcmp(line, last_logged) != 0) {
        fputs(line, log_file);
        fflush(log_file);
    }
    strcpy(last_logged, line);
    pthread_mutex_unlock(&lock);
}

static int gone(void)
{
    return __atomic_load_n(&vanished, __ATOMIC_SEQ_CST);
}

#define CHECK_GONE()     \
    do {                 \
        if (gone())      \
            return -EIO; \
    } while (0)

static int fs_getattr(const char *path, struct stat *st, struct fuse_file_info *fi)
{
    CHECK_GONE();
    if (fi != NULL)
        return fstat((int)fi->fh, st) == 0 ? 0 : -errno;
    return fstatat(backing, rel(path), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int fs_readlink(const char *path, char *buffer, size_t size)
{
    CHECK_GONE();
    const ssize_t length = readlinkat(backing, rel(path), buffer, size - 1);
    if (length < 0)
        return -errno;
    buffer[length] = '\0';
    return 0;
}

static int fs_readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset,
                      struct fuse_file_info *fi, enum fuse_readdir_flags flags)
{
    (void)offset;
    (void)fi;
    (void)flags;
    CHECK_GONE();
    const int fd = openat(backing, rel(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR *dir = fdopendir(fd);
    if (dir == NULL) {
        close(fd);
        return -errno;
    }
    const struct dirent *entry;
    while ((entry = readdir(dir)) != NULL)
        fill(buffer, entry->d_name, NULL, 0, 0);
    closedir(dir);
    return 0;
}

static int fs_open(const char *path, struct fuse_file_info *fi)
{
    CHECK_GONE();
    const int fd = openat(backing, rel(path), fi->flags & ~O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    fi->direct_io = 1; /* every write request reaches us, none is cached */
    return 0;
}

static int fs_create(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    CHECK_GONE();
    const int fd = openat(backing, rel(path), fi->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    fi->fh = (uint64_t)fd;
    fi->direct_io = 1;
    note("create", path, NULL);
    return 0;
}

static int fs_read(const char *path, char *buffer, size_t size, off_t offset,
                   struct fuse_file_info *fi)
{
    (void)path;
    CHECK_GONE();
    const ssize_t got = pread((int)fi->fh, buffer, size, offset);
    return got < 0 ? -errno : (int)got;
}

static int fs_write(const char *path, const char *buffer, size_t size, off_t offset,
                    struct fuse_file_info *fi)
{
    CHECK_GONE();
    if (write_delay > 0)
        usleep((useconds_t)write_delay);
    const long number = __atomic_add_fetch(&writes, 1, __ATOMIC_SEQ_CST);
    if (vanish_after >= 0 && number > vanish_after) {
        __atomic_store_n(&vanished, 1, __ATOMIC_SEQ_CST);
        return -EIO;
    }
    if (fail_writes_after >= 0 && number > fail_writes_after)
        return -write_errno;
    note("write", path, NULL);
    const ssize_t put = pwrite((int)fi->fh, buffer, size, offset);
    return put < 0 ? -errno : (int)put;
}

static int fs_fsync(const char *path, int datasync, struct fuse_file_info *fi)
{
    CHECK_GONE();
    if (vanish_at_fsync) {
        __atomic_store_n(&vanished, 1, __ATOMIC_SEQ_CST);
        return -EIO;
    }
    if (fsync_errno != 0)
        return -fsync_errno;
    note("fsync", path, NULL);
    const int result = datasync ? fdatasync((int)fi->fh) : fsync((int)fi->fh);
    return result == 0 ? 0 : -errno;
}

static int fs_fsyncdir(const char *path, int datasync, struct fuse_file_info *fi)
{
    (void)datasync;
    (void)fi;
    CHECK_GONE();
    note("fsyncdir", path, NULL);
    const int fd = openat(backing, rel(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    const int result = fsync(fd);
    const int error = errno;
    close(fd);
    return result == 0 ? 0 : -error;
}

static int fs_release(const char *path, struct fuse_file_info *fi)
{
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int fs_rename(const char *from, const char *to, unsigned int flags)
{
    CHECK_GONE();
    if (rename_errno != 0)
        return -rename_errno;
    if (renameat2(backing, rel(from), backing, rel(to), flags) != 0)
        return -errno;
    note("rename", from, to);
    return 0;
}

static int fs_unlink(const char *path)
{
    CHECK_GONE();
    if (unlinkat(backing, rel(path), 0) != 0)
        return -errno;
    note("unlink", path, NULL);
    return 0;
}

static int fs_mkdir(const char *path, mode_t mode)
{
    CHECK_GONE();
    return mkdirat(backing, rel(path), mode) == 0 ? 0 : -errno;
}

static int fs_rmdir(const char *path)
{
    CHECK_GONE();
    return unlinkat(backing, rel(path), AT_REMOVEDIR) == 0 ? 0 : -errno;
}

static int fs_symlink(const char *target, const char *path)
{
    CHECK_GONE();
    return symlinkat(target, backing, rel(path)) == 0 ? 0 : -errno;
}

static int fs_truncate(const char *path, off_t size, struct fuse_file_info *fi)
{
    CHECK_GONE();
    if (fi != NULL)
        return ftruncate((int)fi->fh, size) == 0 ? 0 : -errno;
    const int fd = openat(backing, rel(path), O_WRONLY);
    if (fd < 0)
        return -errno;
    const int result = ftruncate(fd, size);
    const int error = errno;
    close(fd);
    return result == 0 ? 0 : -error;
}

static int fs_chmod(const char *path, mode_t mode, struct fuse_file_info *fi)
{
    (void)fi;
    CHECK_GONE();
    return fchmodat(backing, rel(path), mode, 0) == 0 ? 0 : -errno;
}

static int fs_utimens(const char *path, const struct timespec times[2], struct fuse_file_info *fi)
{
    (void)fi;
    CHECK_GONE();
    return utimensat(backing, rel(path), times, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int fs_statfs(const char *path, struct statvfs *st)
{
    (void)path;
    CHECK_GONE();
    return fstatvfs(backing, st) == 0 ? 0 : -errno;
}

static void *fs_init(struct fuse_conn_info *conn, struct fuse_config *config)
{
    (void)conn;
    config->use_ino = 0;
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->hard_remove = 1; /* an open file is unlinked, as on a card, not hidden by a rename */
    return NULL;
}

const struct fuse_operations faultfs_operations = {
    .init = fs_init,
    .getattr = fs_getattr,
    .readlink = fs_readlink,
    .readdir = fs_readdir,
    .open = fs_open,
    .create = fs_create,
    .read = fs_read,
    .write = fs_write,
    .fsync = fs_fsync,
    .fsyncdir = fs_fsyncdir,
    .release = fs_release,
    .rename = fs_rename,
    .unlink = fs_unlink,
    .mkdir = fs_mkdir,
    .rmdir = fs_rmdir,
    .symlink = fs_symlink,
    .truncate = fs_truncate,
    .chmod = fs_chmod,
    .utimens = fs_utimens,
    .statfs = fs_statfs,
};
