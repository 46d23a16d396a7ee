// What every benchmark shares: card folders, programs started and waited
// for, and rounds of two runs taken in turns and summed up by their median.
// What differs per system (starting a program, CPU times, where a built
// program lies) is in posix/harness.cpp and win32/harness.cpp.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace drumo::bench {

// The benchmark's name, before each of its error messages; each benchmark
// defines it.
extern const char kBenchName[];

// Whether Spawn and OwnCpuSeconds give CPU times (user and system): on
// Linux. Under Wine the times Windows keeps per process come in 10 ms steps
// and another process's are not its own, so they give 0.
extern const bool kCpuTimes;

// Whether the system calls measured are Windows' (under wine64, where every
// call is dearer than Linux's).
extern const bool kWin32Calls;

// Prints "NAME: what" to the error output and ends the benchmark (exit 1).
[[noreturn]] void Fail(const std::string& what);

// A new folder below `parent`, named `prefix` and a random number.
std::filesystem::path MakeFolder(const std::filesystem::path& parent, const std::string& prefix);

// A new card folder below `parent`: the database's three folders and
// nothing else yet.
std::filesystem::path MakeCard(const std::filesystem::path& parent, const std::string& prefix);

// Removes the card folder and all in it. A program that has just ended may
// hold a file of it for a moment longer (as under Wine): tries again for up
// to 2 s, then says on the error output that it is left, and goes on.
void RemoveCard(const std::filesystem::path& card);

// The card's database file.
std::filesystem::path DatabaseFile(const std::filesystem::path& card);

// Creates (or replaces) the file with the bytes, flushed; Fail on error.
void WriteFile(const std::filesystem::path& path, const std::string& bytes = {});

// The bytes of a file; Fail when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The path of a program built with the benchmarks, from the path the build
// gave (see drumo_program_path in cmake/program_path.cmake): on Linux the
// path itself, on Windows a path relative to this program's own folder.
std::string ProgramPath(const char* built);

// How a started program's standard input and output are connected.
enum class Streams { Inherited, Null };

// Starts the program (argv[0] a path), waits for its end and returns its
// CPU time in seconds (0 where kCpuTimes is false). Fail when it cannot be
// started or does not end with exit code 0.
double Spawn(const std::vector<std::string>& argv, Streams streams = Streams::Inherited);

// The CPU time this process has used so far, in seconds (0 where kCpuTimes
// is false).
double OwnCpuSeconds();

// The elapsed seconds of a call.
double Seconds(const std::function<void()>& run);

// One side of a comparison: the elapsed time of each round, and the CPU
// time (user and system) that the round took, in seconds.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// A run that returns the CPU time it took (0 when it does not tell).
using Run = std::function<double()>;

// Runs once, adding its elapsed time and its CPU time to `times`.
void Measure(const Run& run, Times& times);

// The rounds of a comparison: the run measured and the one it is held
// against.
struct Compared {
    Times subject;
    Times baseline;
};

// Runs both `rounds` times, alternating which goes first, so that drift on a
// shared machine falls on both alike, after three unmeasured rounds of each
// (so the files are in the page cache).
Compared Compare(int rounds, const Run& subject, const Run& baseline);

double Median(std::vector<double> values);
double Mean(const std::vector<double>& values);
double Min(const std::vector<double>& values);

// The value below which `share` of the values lie (by the nearest rank).
double Quantile(std::vector<double> values, double share);

}  // namespace drumo::bench
