// Start-up of window programs side by side on one X display (Xvfb: see
// startup.sh), measured to two points:
//  - mapped: the X server reports the program's top-level window mapped
//    (MapNotify on the root window, for a window whose _NET_WM_PID is the
//    program's);
//  - drawn: the program has then gone idle, its CPU time standing still for
//    100 ms, which it does once it has drawn the window's first frame.
// A program that resolves its fonts before showing its window does that
// work before "mapped"; a program that leaves it to its first paint does it
// between the two points. "drawn" compares both at the same place.
//
//   startup ROUNDS LABEL=PROGRAM...
//
// Each round starts every program twice (once for each point), in an order
// that turns by one each round, so that drift on a shared machine falls on
// all alike. The program is killed at the point; wait4 gives its CPU time
// (user and system, all threads) and its peak resident memory. Round 0
// warms the caches and is not counted. Prints the median and the mean of
// each program and their ratios to the first.
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

const char drumo::bench::kBenchName[] = "startup";

namespace {

using drumo::bench::Fail;
using drumo::bench::Mean;
using drumo::bench::Median;

enum Point { Mapped, Drawn, Points };
constexpr const char* kPointNames[Points] = {"to the window mapped",
                                             "to the window drawn (idle after mapping)"};

struct Samples {
    std::vector<double> cpuMs;
    std::vector<double> peakKiB;
};

struct Program {
    std::string label;
    std::string path;
    Samples at[Points];
};

// CPU time of all threads of `pid` so far, in nanoseconds, from schedstat.
unsigned long long CpuNanoseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    unsigned long long total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (stat >> ns)
            total += ns;
    }
    closedir(dir);
    return total;
}

// Waits until `pid` has used no CPU time for 100 ms.
void WaitUntilIdle(pid_t pid)
{
    using namespace std::chrono_literals;
    unsigned long long before = CpuNanoseconds(pid);
    int still = 0;
    while (still < 20) {
        std::this_thread::sleep_for(5ms);
        const unsigned long long now = CpuNanoseconds(pid);
        still = now == before ? still + 1 : 0;
        before = now;
    }
}

long WindowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && format == 32 && items == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return pid;
}

// Waits until a top-level window of `pid` is mapped; false after 60 s.
bool WaitForMappedWindow(Display* display, pid_t pid)
{
    const int fd = ConnectionNumber(display);
    timeval deadline{};
    gettimeofday(&deadline, nullptr);
    deadline.tv_sec += 60;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && WindowPid(display, event.xmap.window) == pid)
                return true;
        }
        timeval now{};
        gettimeofday(&now, nullptr);
        if (!timercmp(&now, &deadline, <))
            return false;
        timeval wait{};
        timersub(&deadline, &now, &wait);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
}

void RunOnce(Display* display, Program& program, Point point, bool counted)
{
    char* argv[] = {program.path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.path.c_str(), nullptr, nullptr, argv, environ) != 0)
        Fail("cannot start " + program.path);
    const bool mapped = WaitForMappedWindow(display, pid);
    if (mapped && point == Drawn)
        WaitUntilIdle(pid);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail("cannot wait for " + program.path);
    if (!mapped)
        Fail(program.label + ": no window was mapped");
    if (!WIFSIGNALED(status))
        Fail(program.label + ": ended before it was killed");
    if (!counted)
        return;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    program.at[point].cpuMs.push_back(ms(usage.ru_utime) + ms(usage.ru_stime));
    program.at[point].peakKiB.push_back(static_cast<double>(usage.ru_maxrss));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        Fail("usage: startup ROUNDS LABEL=PROGRAM...");
    const int rounds = std::atoi(argv[1]);
    if (rounds < 1)
        Fail("ROUNDS must be at least 1");
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos)
            Fail("not LABEL=PROGRAM: " + arg);
        programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}});
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("cannot open the X display");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const std::size_t n = programs.size();
    for (int round = 0; round <= rounds; ++round) {
        for (int point = Mapped; point < Points; ++point) {
            for (std::size_t k = 0; k < n; ++k)
                RunOnce(display, programs[(k + static_cast<std::size_t>(round)) % n],
                        static_cast<Point>(point), round > 0);
        }
    }
    XCloseDisplay(display);

    for (int point = Mapped; point < Points; ++point) {
        std::printf("%d rounds; start-up %s\n", rounds, kPointNames[point]);
        std::printf("%-30s %12s %12s %14s   %s\n", "", "CPU median", "CPU mean", "peak RSS med",
                    "vs first: CPU, RSS");
        const Samples& base = programs.front().at[point];
        const double baseCpu = Median(base.cpuMs);
        const double baseRss = Median(base.peakKiB);
        for (const Program& program : programs) {
            const Samples& samples = program.at[point];
            const double cpu = Median(samples.cpuMs);
            const double rss = Median(samples.peakKiB);
            std::printf("%-30s %9.1f ms %9.1f ms %10.0f KiB   %.3f, %.3f\n", program.label.c_str(),
                        cpu, Mean(samples.cpuMs), rss, cpu / baseCpu, rss / baseRss);
        }
        std::printf("\n");
    }
    return 0;
}
