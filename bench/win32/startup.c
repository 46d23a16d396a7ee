/* The window's start-up on Windows: each program is started, and timed
 * until it has drawn its first frame and waits for input (WaitForInputIdle:
 * its message queue empty once the window is painted); then it is ended.
 * The programs take turns, the first of each round alternating, so that
 * drift on a shared machine falls on all alike.
 *
 *   startup.exe ROUNDS NAME=PROGRAM.exe...
 *
 * Prints, per program, the median and the fastest wall-clock time to the
 * first frame. (Wine reports no CPU times of another process.) */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_PROGRAMS 8

struct program {
    const char *name;
    const char *path;
    double *wall;  /* ms, one per round */
};

static double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return 1000.0 * (double)(to.QuadPart - from.QuadPart) / (double)frequency.QuadPart;
}

/* One start: the wall-clock time to the first frame drawn. */
static void start_once(const struct program *program, double *wall)
{
    LARGE_INTEGER frequency, started, drawn;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOA startup = {0};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    char command_line[MAX_PATH + 2];
    snprintf(command_line, sizeof command_line, "\"%s\"", program->path);
    QueryPerformanceCounter(&started);
    if (!CreateProcessA(program->path, command_line, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process)) {
        fprintf(stderr, "cannot start %s (error %lu)\n", program->path, GetLastError());
        exit(1);
    }
    if (WaitForInputIdle(process.hProcess, 30000) != 0) {
        fprintf(stderr, "%s drew no window within 30 s\n", program->path);
        exit(1);
    }
    QueryPerformanceCounter(&drawn);
    *wall = milliseconds(started, drawn, frequency);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

static int by_value(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static double median(double *values, int count)
{
    qsort(values, (size_t)count, sizeof *values, by_value);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char *argv[])
{
    if (argc < 3 || atoi(argv[1]) < 1 || argc - 2 > MAX_PROGRAMS) {
        fprintf(stderr, "usage: startup ROUNDS NAME=PROGRAM.exe...\n");
        return 2;
    }
    const int rounds = atoi(argv[1]);
    const int count = argc - 2;
    struct program programs[MAX_PROGRAMS];
    for (int i = 0; i < count; ++i) {
        char *separator = strchr(argv[i + 2], '=');
        if (!separator) {
            fprintf(stderr, "not NAME=PROGRAM: %s\n", argv[i + 2]);
            return 2;
        }
        *separator = '\0';
        programs[i].name = argv[i + 2];
        programs[i].path = separator + 1;
        programs[i].wall = calloc((size_t)rounds, sizeof(double));
        if (!programs[i].wall)
            return 1;
    }
    /* One start of each first, not counted: the files come into the cache. */
    for (int i = 0; i < count; ++i) {
        double wall;
        start_once(&programs[i], &wall);
    }
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < count; ++k) {
            const int i = round % 2 ? count - 1 - k : k;
            start_once(&programs[i], &programs[i].wall[round]);
        }
    }
    printf("%-32s %12s %12s\n", "to the first frame drawn", "median", "fastest");
    for (int i = 0; i < count; ++i) {
        const double wall = median(programs[i].wall, rounds); /* sorts them */
        printf("%-32s %9.1f ms %9.1f ms\n", programs[i].name, wall, programs[i].wall[0]);
    }
    return 0;
}
