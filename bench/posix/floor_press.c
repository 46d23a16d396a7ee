/* The floor of a press, in plain C: the same system calls as one press,
 * with nothing in between that the calls do not need.
 *
 *   floor_press [DIR]   changes to DIR (when given) and presses there.
 *
 * The bytes written are zeros; only their number matters, and it is the
 * length of the database the press writes for the same names. */
#define _POSIX_C_SOURCE 200809L

#include "../floor_press.h"

#include <dirent.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#define MAX_NAMES 25
#define DATABASE_FOLDER "iTunes/iTunes_Control/iTunes"
#define DATABASE_PATH DATABASE_FOLDER "/iTunesdb"

/* Fixed parts of the database, in bytes. */
#define HEADER_LENGTH 104
#define TRACK_DATASET_FIXED 188 /* dataset record and track list */
/* Track item header, six string-record heads, the three fixed texts and
 * the ":" before the location. */
#define TRACK_FIXED (244 + 6 * 40 + 3 + 16 + 5 + 1)
#define MPEG_TYPE_TEXT 15 /* "MPEG audio file" */
#define AAC_TYPE_TEXT 14  /* "ACC audio file" */
#define PLAYLIST_DATASET_FIXED 1395
#define PLAYLIST_ITEM 120

static const unsigned char zeros[60000];

static char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

/* Whether the name ends in the four bytes of `ending` (lower case),
 * ignoring ASCII letter case. */
static int ends_with(const char *name, size_t length, const char *ending)
{
    if (length < 4)
        return 0;
    name += length - 4;
    return name[0] == ending[0] && fold(name[1]) == ending[1] && fold(name[2]) == ending[2] &&
           fold(name[3]) == ending[3];
}

/* One directory pass: adds the length of every name with the ending to
 * the image length until MAX_NAMES names are taken. */
static void scan_pass(const char *ending, int *count, size_t *tracks)
{
    if (*count == MAX_NAMES)
        return; /* a full table needs no further pass */
    DIR *dir = opendir(".");
    if (dir == NULL)
        return;
    const struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        const size_t length = strlen(entry->d_name);
        if (!ends_with(entry->d_name, length, ending))
            continue;
        if (*count == MAX_NAMES)
            break;
        *tracks += TRACK_FIXED + 2 * length +
                   (entry->d_name[length - 1] == '3' ? MPEG_TYPE_TEXT : AAC_TYPE_TEXT);
        if (++*count == MAX_NAMES)
            break;
    }
    closedir(dir);
}

long floor_press(void)
{
    int count = 0;
    size_t tracks = 0;
    scan_pass(".mp3", &count, &tracks);
    scan_pass(".m4a", &count, &tracks);
    const size_t length = count == 0
                              ? 0
                              : HEADER_LENGTH + TRACK_DATASET_FIXED + tracks +
                                    2 * (PLAYLIST_DATASET_FIXED + PLAYLIST_ITEM * (size_t)count);

    /* Beside the database, flushed, then moved over it; the folder flushed. */
    char new_path[sizeof DATABASE_PATH + 32];
    snprintf(new_path, sizeof new_path, "%s.new-%ld-1", DATABASE_PATH, (long)getpid());
    const int fd = open(new_path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    for (size_t offset = 0; offset < length; ++offset) {
        if (write(fd, zeros + offset, 1) != 1) {
            unlink(new_path);
            close(fd);
            return -1;
        }
    }
    if (fsync(fd) != 0 || rename(new_path, DATABASE_PATH) != 0) {
        unlink(new_path);
        close(fd);
        return -1;
    }
    const int folder = open(DATABASE_FOLDER, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    if (close(fd) != 0)
        return -1;
    return (long)length;
}

#ifndef FLOOR_PRESS_NO_MAIN
int main(int argc, char *argv[])
{
    if (argc > 2 || (argc == 2 && chdir(argv[1]) != 0))
        return 2;
    return floor_press() < 0 ? 1 : 0;
}
#endif
