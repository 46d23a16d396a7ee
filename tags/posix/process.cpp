// posix_spawn with the two pipes as standard input and output and every
// other descriptor closed; SIGPIPE held back around each write, so that a
// reader that ended makes the write fail, never ends the press.
#include "tags/process.h"

#include "app/messages.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace drumo {

namespace {

int Fd(std::intptr_t value)
{
    return static_cast<int>(value);
}

void CloseFd(std::intptr_t& fd)
{
    if (fd >= 0)
        close(Fd(fd));
    fd = -1;
}

std::string Ending(int status)
{
    if (WIFEXITED(status))
        return Substitute(Translated("exit status %1"), {std::to_string(WEXITSTATUS(status))});
    if (WIFSIGNALED(status))
        return Substitute(Translated("signal %1 (%2)"),
                          {std::to_string(WTERMSIG(status)), strsignal(WTERMSIG(status))});
    return "?";
}

}  // namespace

std::uint32_t MillisecondClock()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000);
}

namespace {

// A pipe whose two ends lie above standard error: when the program runs
// with a standard descriptor closed, a pipe end may take its number, and
// the reader's own standard input and output are then not what they seem.
bool HighPipe(int ends[2])
{
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    for (int k = 0; k < 2; ++k) {
        if (ends[k] > STDERR_FILENO)
            continue;
        const int moved = fcntl(ends[k], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        close(ends[k]);
        ends[k] = moved;
        if (moved < 0) {
            if (ends[1 - k] >= 0)
                close(ends[1 - k]);
            errno = error;
            return false;
        }
    }
    return true;
}

}  // namespace

bool StartReader(const std::string& program, const std::vector<std::string>& arguments,
                 ReaderProcess& reader, std::string& reason)
{
    int input[2];
    int output[2];
    if (!HighPipe(input)) {
        reason = std::strerror(errno);
        return false;
    }
    if (!HighPipe(output)) {
        reason = std::strerror(errno);
        close(input[0]);
        close(input[1]);
        return false;
    }
    std::vector<char*> argv;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The reader starts with the default signal mask and handlers.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    if (failed != 0) {
        close(input[1]);
        close(output[0]);
        reason = std::strerror(failed);
        return false;
    }
    reader.process = pid;
    reader.toReader = input[1];
    reader.fromReader = output[0];
    reader.started = true;
    return true;
}

bool LimitReaderProcess(ReaderProcess& /*reader*/, const ReaderLimits& /*limits*/,
                        unsigned /*files*/)
{
    return true;  // the reader sets its own (setrlimit), told on its command line
}

bool SendToReader(ReaderProcess& reader, const std::string& bytes)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    bool sent = true;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t put = write(Fd(reader.toReader), bytes.data() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            sent = false;
            break;
        }
        at += static_cast<std::size_t>(put);
    }
    if (!sent && errno == EPIPE) {
        // The SIGPIPE of this write is taken before the mask is put back.
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return sent;
}

ReaderOutput ReceiveFromReader(ReaderProcess& reader, std::string& buffer, unsigned milliseconds)
{
    pollfd wait{Fd(reader.fromReader), POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&wait, 1, static_cast<int>(milliseconds));
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return ReaderOutput::TimedOut;
    char chunk[4096];
    ssize_t got = 0;
    do
        got = read(Fd(reader.fromReader), chunk, sizeof chunk);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return ReaderOutput::Ended;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return ReaderOutput::Bytes;
}

std::string StopReader(ReaderProcess& reader, unsigned milliseconds)
{
    if (!reader.started)
        return {};
    CloseFd(reader.toReader);
    const auto pid = static_cast<pid_t>(reader.process);
    int status = 0;
    // The reader's end closes its output: waited for there, it is seen at
    // once.
    const std::uint32_t start = MillisecondClock();
    for (;;) {
        const std::uint32_t waited = MillisecondClock() - start;
        if (waited >= milliseconds)
            break;
        pollfd wait{Fd(reader.fromReader), POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(milliseconds - waited));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char chunk[4096];
        const ssize_t got = read(Fd(reader.fromReader), chunk, sizeof chunk);
        if (got == 0 || (got < 0 && errno != EINTR))
            break;
    }
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (ended == 0 && milliseconds > 0) {
        // Its output closed, it is ending: a moment more.
        const timespec pause{0, 200000};
        for (int k = 0; k < 50 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++k)
            nanosleep(&pause, nullptr);
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
    }
    CloseFd(reader.fromReader);
    reader = ReaderProcess{};
    return ended > 0 ? Ending(status) : std::string("?");
}

}  // namespace drumo
