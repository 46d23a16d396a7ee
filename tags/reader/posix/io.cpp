/*
 * Moves bytes over standard input and output and bounds the process with setrlimit. LimitReader
 * sets the memory limit and the first processor limit, and RenewCpuLimit moves the latter on
 * before each file. Reads and writes interrupted by a signal are tried again.
 */
#include "tags/reader/io.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace drumo {

namespace {

rlim_t CpuUsed()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
}

}  // namespace

void PrepareReader()
{
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

void LimitReader(unsigned memoryMegabytes, unsigned cpuSeconds)
{
    if (memoryMegabytes != 0) {
        // Widened before the shift, as 4096 << 20 does not fit in 32 bits.
        const rlim_t bytes = static_cast<rlim_t>(memoryMegabytes) << 20;
        const rlimit memory{bytes, bytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    RenewCpuLimit(cpuSeconds);
}

void RenewCpuLimit(unsigned cpuSeconds)
{
    // The soft limit sends SIGXCPU, which ends the reader; the hard one,
    // a second later, SIGKILL. Only the soft one moves, up to the hard one.
    if (cpuSeconds == 0)
        return;
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    // RLIMIT_CPU counts from the start of the process, so the time used is added: 7 s used and 10
    // allowed make 17.
    cpu.rlim_cur = CpuUsed() + cpuSeconds;
    if (cpu.rlim_max != RLIM_INFINITY && cpu.rlim_cur > cpu.rlim_max)
        cpu.rlim_cur = cpu.rlim_max;
    setrlimit(RLIMIT_CPU, &cpu);
}

std::size_t ReadInput(char* bytes, std::size_t size)
{
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, bytes, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

bool WriteOutput(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        // A write may take only part of the bytes; the rest goes in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

}  // namespace drumo
