/* The floor of a press: the least a program can do that makes the same
 * system calls as one press of drumo-itunesdb-cli. */
#ifndef DRUMO_BENCH_FLOOR_PRESS_H
#define DRUMO_BENCH_FLOOR_PRESS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the floor press in the current folder: two directory passes
 * (".mp3" names, then ".m4a" names, 25 at most, letters compared without
 * regard to ASCII case), then one create of a new file beside the database,
 * one 1-byte write per byte of an image as long as the one the press would
 * write for the names found, its flush, and its move over the database (on
 * POSIX followed by the folder's flush, on Windows after its close).
 * Returns the number of bytes written, or -1 when a file step failed. */
long floor_press(void);

#ifdef __cplusplus
}
#endif

#endif
