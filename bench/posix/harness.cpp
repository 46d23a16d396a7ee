// Programs started with posix_spawn and waited for with wait4, which gives
// their CPU time.
#include "../harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace drumo::bench {

const bool kCpuTimes = true;
const bool kWin32Calls = false;

namespace {

double CpuSeconds(const rusage& usage)
{
    // A timeval splits the time into whole seconds and microseconds: 1 and 250000 give 1.25.
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

std::string ProgramPath(const char* built)
{
    return built;
}

double Spawn(const std::vector<std::string>& argv, Streams streams)
{
    // These pointers lead into the strings of `argv`, which must stay unchanged until posix_spawn
    // returns; the null pointer added last ends the list.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error stays inherited in both modes, so a failing program's own message is still
    // seen.
    if (streams == Streams::Null) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid;
    // Takes args[0] as a path, without a search through PATH, and returns the error number itself
    // instead of setting errno.
    const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        Fail("cannot start " + argv[0] + ": " + std::strerror(err));
    int status = 0;
    rusage usage{};
    // A program ended by a signal fails here too, as it has no exit code. The usage is that of
    // this child, not a sum over earlier ones.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(argv[0] + " failed");
    return CpuSeconds(usage);
}

// A running total since the process began: the cost of a stretch of work is the difference of two
// readings.
double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

}  // namespace drumo::bench
