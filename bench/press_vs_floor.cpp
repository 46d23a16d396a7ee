// A whole press against its floor: the same system calls made by a minimal
// C program (floor_press.c), in a card folder of 25 names of 250 bytes
// (.mp3) among 2,000 other files.
//
//   press_vs_floor [--rounds N] [--in PARENT]
//
// Two comparisons, each over N rounds that alternate which of the two runs
// first, so that drift on a shared machine falls on both alike:
//  - in process: CreateDatabase() against floor_press(), called in the card
//    folder by this program. This compares the press's own work (scan,
//    build, one write request per byte) with the bare calls, without the
//    cost of starting a program.
//  - as programs: drumo-itunesdb-cli -C DIR against floor_press DIR, each
//    started and waited for. This is what a user's press costs, and adds
//    each program's start-up (the C++ run-time's loading for ours).
// Every press writes the same number of bytes as the floor; the program
// stops when they differ.
#include "output/press.h"
#include "platform/errors.h"

#include "floor_press.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kMusicFiles = 25;
constexpr std::size_t kMusicNameLength = 250;
constexpr int kOtherFiles = 2000;
constexpr double kTarget = 1.25;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "press_vs_floor: %s\n", what.c_str());
    std::exit(1);
}

void Touch(const std::filesystem::path& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 || close(fd) != 0)
        Fail("cannot create " + path.string() + ": " + std::strerror(errno));
}

// The card folder: the database's three folders, the music files spread
// among the others in the order of creation.
std::filesystem::path PrepareCard(const std::filesystem::path& parent)
{
    std::string pattern = (parent / "drumo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("cannot create a folder in " + parent.string() + ": " + std::strerror(errno));
    const std::filesystem::path card = pattern;
    std::filesystem::create_directories(card / "iTunes" / "iTunes_Control" / "iTunes");

    static const char* const kOtherEndings[] = {".jpg", ".3gp", ".txt", ".mp4", ".amr"};
    const int spacing = kOtherFiles / kMusicFiles;
    int music = 0;
    for (int i = 0; i < kOtherFiles; ++i) {
        char other[32];
        std::snprintf(other, sizeof other, "DSC-%04d%s", i, kOtherEndings[i % 5]);
        Touch(card / other);
        if (i % spacing == spacing / 2 && music < kMusicFiles) {
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%02d - ", ++music);
            std::string name = prefix;
            name.resize(kMusicNameLength - 4, 'a');
            Touch(card / (name + ".mp3"));
        }
    }
    if (music != kMusicFiles)
        Fail("the card folder holds the wrong number of music files");
    return card;
}

off_t DatabaseLength(const std::filesystem::path& card)
{
    struct stat st {};
    if (stat((card / drumo::DatabasePath).c_str(), &st) != 0)
        Fail("no database file after a press");
    return st.st_size;
}

double Seconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (const int err = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ))
        Fail("cannot start " + argv[0] + ": " + std::strerror(err));
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(argv[0] + " failed");
}

struct Figures {
    std::vector<double> press;
    std::vector<double> floor;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Min(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Runs both, alternating which goes first, after a few unmeasured rounds.
Figures Compare(int rounds, const std::function<void()>& press,
                const std::function<void()>& floor)
{
    for (int i = 0; i < 3; ++i) {
        press();
        floor();
    }
    Figures figures;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            figures.press.push_back(Seconds(press));
            figures.floor.push_back(Seconds(floor));
        } else {
            figures.floor.push_back(Seconds(floor));
            figures.press.push_back(Seconds(press));
        }
    }
    return figures;
}

bool Report(const char* title, const Figures& f, off_t bytes)
{
    const double press = Median(f.press), floor = Median(f.floor);
    const double ratio = press / floor;
    std::printf("%s, %zu rounds:\n", title, f.press.size());
    std::printf("  press  median %8.3f ms  min %8.3f ms\n", press * 1e3, Min(f.press) * 1e3);
    std::printf("  floor  median %8.3f ms  min %8.3f ms  (%.0f ns per 1-byte write)\n",
                floor * 1e3, Min(f.floor) * 1e3, floor / static_cast<double>(bytes) * 1e9);
    std::printf("  ratio  median %8.3f     min %8.3f     target <= %.2f: %s\n", ratio,
                Min(f.press) / Min(f.floor), kTarget, ratio <= kTarget ? "met" : "NOT met");
    return ratio <= kTarget;
}

void Usage()
{
    std::fprintf(stderr, "Usage: press_vs_floor [--rounds N] [--in PARENT]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char* argv[])
{
    int rounds = 200;
    std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (arg == "--in" && i + 1 < argc)
            parent = argv[++i];
        else
            Usage();
    }
    if (rounds < 1)
        Usage();

    const std::filesystem::path card = PrepareCard(parent);
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(card);

    // Both must write the same number of bytes, or the comparison is void.
    const long floorBytes = floor_press();
    try {
        drumo::CreateDatabase();
    } catch (const drumo::Exception& error) {
        Fail("press failed: " + error.Message());
    }
    const off_t bytes = DatabaseLength(card);
    if (floorBytes != bytes)
        Fail("the floor writes " + std::to_string(floorBytes) + " bytes, the press " +
             std::to_string(bytes));
    std::printf("Card folder: %d names of %zu bytes (.mp3) among %d other files; "
                "database %lld bytes\n",
                kMusicFiles, kMusicNameLength, kOtherFiles, static_cast<long long>(bytes));

    const Figures inProcess = Compare(
        rounds, [] { drumo::CreateDatabase(); },
        [] {
            if (floor_press() < 0)
                Fail("the floor press failed");
        });
    bool met = Report("In process (CreateDatabase vs floor_press())", inProcess, bytes);

    const Figures programs = Compare(
        rounds, [&] { Spawn({DRUMO_CLI_PATH, "-C", card.string()}); },
        [&] { Spawn({FLOOR_PRESS_PATH, card.string()}); });
    if (DatabaseLength(card) != bytes)
        Fail("the database changed length");
    met = Report("As programs (drumo-itunesdb-cli -C DIR vs floor_press DIR)", programs, bytes) && met;

    std::filesystem::current_path(start);
    std::filesystem::remove_all(card);
    return met ? 0 : 3;
}
