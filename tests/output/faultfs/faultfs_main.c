/* faultfs's command line: BACKING LOG [FAULT...] -- MOUNTPOINT [FUSE
 * OPTIONS]; the faults are described in faultfs.c. */
#define _GNU_SOURCE

#include "faultfs.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>

/* A fault matches only when its name is followed directly by '=': "writes=2000" passes for
   "writes" because arg[6] is '=', and the number is read from arg + 7. On a mismatch it returns 0
   and leaves *value alone, so main can try the next name. */
static int option(const char *arg, const char *name, long *value)
{
    const size_t length = strlen(name);
    if (strncmp(arg, name, length) != 0 || arg[length] != '=')
        return 0;
    char *end;
    *value = strtol(arg + length + 1, &end, 10);
    if (*end != '\0') {
        fprintf(stderr, "faultfs: bad value in %s\n", arg);
        exit(2);
    }
    return 1;
}

int main(int argc, char *argv[])
{
    /* The program's name, BACKING, LOG, "--" and MOUNTPOINT make five. */
    if (argc < 5) {
        fprintf(stderr, "usage: faultfs BACKING LOG [FAULT...] -- MOUNTPOINT [FUSE OPTIONS]\n");
        return 2;
    }
    /* Opened before fuse_main, which changes to the root folder when it goes into the background;
       a relative path would no longer lead here then. */
    backing = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (backing < 0) {
        perror(argv[1]);
        return 2;
    }
    log_file = fopen(argv[2], "a");
    if (log_file == NULL) {
        perror(argv[2]);
        return 2;
    }
    int i = 3;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        long value;
        if (option(argv[i], "writes", &value))
            fail_writes_after = value;
        else if (option(argv[i], "write_errno", &value))
            write_errno = (int)value;
        else if (option(argv[i], "vanish", &value))
            vanish_after = value;
        else if (option(argv[i], "fsync_errno", &value))
            fsync_errno = (int)value;
        else if (strcmp(argv[i], "vanish_at_fsync") == 0)
            vanish_at_fsync = 1;
        else if (option(argv[i], "rename_errno", &value))
            rename_errno = (int)value;
        else if (option(argv[i], "write_delay", &value))
            write_delay = value;
        else {
            fprintf(stderr, "faultfs: unknown fault %s\n", argv[i]);
            return 2;
        }
    }
    /* The loop ran off the end without meeting "--". */
    if (i == argc) {
        fprintf(stderr, "faultfs: no -- before the mount point\n");
        return 2;
    }
    /* FUSE takes the program's name and what follows "--". */
    argv[i] = argv[0];
    /* With "faultfs b l writes=5 -- mnt -f", argc is 7 and i is 4, so FUSE gets three arguments:
       faultfs, mnt, -f. */
    return fuse_main(argc - i, argv + i, &faultfs_operations, NULL);
}
