/* The floor of a press on Windows, in plain C: the same Win32 calls as one
 * press of drumo-itunesdb-cli.exe, with nothing in between that the calls do
 * not need.
 *
 *   floor_press.exe [DIR]   changes to DIR (when given) and presses there.
 *
 * The bytes written are zeros; only their number matters, and it is the
 * length of the database the press writes for the same names. */
#include "../floor_press.h"

#include <windows.h>

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#define MAX_NAMES 25
#define DATABASE_PATH "iTunes\\iTunes_Control\\iTunes\\iTunesdb"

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

/* One search pass: the system matches the pattern; adds the length of every
 * name delivered to the image length until MAX_NAMES names are taken. */
static void scan_pass(const char *pattern, int *count, size_t *tracks)
{
    if (*count == MAX_NAMES)
        return; /* a full table needs no further pass */
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const size_t length = strlen(data.cFileName);
        *tracks += TRACK_FIXED + 2 * length +
                   (data.cFileName[length - 1] == '3' ? MPEG_TYPE_TEXT : AAC_TYPE_TEXT);
    } while (++*count < MAX_NAMES && FindNextFileA(search, &data));
    FindClose(search);
}

long floor_press(void)
{
    int count = 0;
    size_t tracks = 0;
    scan_pass("*.mp3", &count, &tracks);
    scan_pass("*.m4a", &count, &tracks);
    const size_t length = count == 0
                              ? 0
                              : HEADER_LENGTH + TRACK_DATASET_FIXED + tracks +
                                    2 * (PLAYLIST_DATASET_FIXED + PLAYLIST_ITEM * (size_t)count);

    /* Beside the database, flushed, closed, then moved over it. */
    char new_path[sizeof DATABASE_PATH + 32];
    snprintf(new_path, sizeof new_path, "%s.new-%lu-1", DATABASE_PATH,
             (unsigned long)GetCurrentProcessId());
    const HANDLE file =
        CreateFileA(new_path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    for (size_t offset = 0; offset < length; ++offset) {
        DWORD written = 0;
        if (!WriteFile(file, zeros + offset, 1, &written, NULL) || written != 1) {
            CloseHandle(file);
            DeleteFileA(new_path);
            return -1;
        }
    }
    if (!FlushFileBuffers(file)) {
        CloseHandle(file);
        DeleteFileA(new_path);
        return -1;
    }
    if (!CloseHandle(file) ||
        !MoveFileExA(new_path, DATABASE_PATH, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(new_path);
        return -1;
    }
    return (long)length;
}

#ifndef FLOOR_PRESS_NO_MAIN
int main(int argc, char *argv[])
{
    if (argc > 2 || (argc == 2 && !SetCurrentDirectoryA(argv[1])))
        return 2;
    return floor_press() < 0 ? 1 : 0;
}
#endif
