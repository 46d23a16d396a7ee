/* Between faultfs's operations (faultfs.c) and its command line
 * (faultfs_main.c): the faults asked for and where the calls go. */
#ifndef DRUMO_TESTS_FAULTFS_H
#define DRUMO_TESTS_FAULTFS_H

#define FUSE_USE_VERSION 31

#include <fuse.h>
#include <stdio.h>

extern int backing;    /* the folder shown, opened */
extern FILE *log_file; /* the calls that change or flush it */

/* The faults; see faultfs.c. -1 or 0: none. */
extern long fail_writes_after;
extern int write_errno;
extern long vanish_after;
extern int fsync_errno;
extern int vanish_at_fsync;
extern int rename_errno;
extern long write_delay;

extern const struct fuse_operations faultfs_operations;

#endif
