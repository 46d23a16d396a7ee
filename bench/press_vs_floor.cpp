// A whole press against its floor: the same system calls made by a minimal
// C program (posix/floor_press.c; win32/floor_press.c on Windows, where the
// program runs under wine64), in card folders of 25 names of 250 bytes (.mp3)
// among 0, 2,000, 20,000 and 200,000 other files, the names once early and
// once late in the folder's directory order.
//
//   press_vs_floor [--rounds N] [--in PARENT] [--sizes A,B,...]
//
// Directory order is the file system's (hash order on ext4, name order under
// Wine), so the names are placed by creating ten times as many candidates
// among the other files and keeping the 25 that the folder lists first
// ("early") or last ("late").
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
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

const char drumo::bench::kBenchName[] = "press_vs_floor";

namespace {

using namespace drumo::bench;

constexpr int kMusicFiles = 25;
constexpr std::size_t kMusicNameLength = 250;
constexpr int kCandidatesPerName = 10;
// Under wine64 every call is dearer.
const double kTarget = kWin32Calls ? 1.25 : 1.10;

enum class Placement { Early, Late };

// The card folder: the database's three folders, `others` other files and
// the 25 music files placed early or late in directory order.
std::filesystem::path PrepareCard(const std::filesystem::path& parent, int others,
                                  Placement placement)
{
    const std::filesystem::path card = MakeCard(parent, "drumo-bench-");

    static const char* const kOtherEndings[] = {".jpg", ".3gp", ".txt", ".mp4", ".amr"};
    const int candidates = kMusicFiles * kCandidatesPerName;
    const int spacing = std::max(1, others / candidates);
    int made = 0;
    // A candidate is named after the other file it is made beside, so that it
    // also sits among the others where directory order is name order (as
    // Windows and Wine list a folder).
    const auto makeCandidate = [&](int beside) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "DSC-%06d %03d - ", beside, ++made);
        std::string name = prefix;
        name.resize(kMusicNameLength - 4, 'a');
        WriteFile(card / (name + ".mp3"));
    };
    for (int i = 0; i < others; ++i) {
        char other[32];
        std::snprintf(other, sizeof other, "DSC-%06d%s", i, kOtherEndings[i % 5]);
        WriteFile(card / other);
        if (i % spacing == spacing / 2 && made < candidates)
            makeCandidate(i);
    }
    while (made < candidates)
        makeCandidate(others);

    // Keep the candidates that come first (or last) in directory order.
    std::vector<std::string> order;
    for (const auto& entry : std::filesystem::directory_iterator(card)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == kMusicNameLength && name.ends_with(".mp3"))
            order.push_back(name);
    }
    if (placement == Placement::Late)
        std::reverse(order.begin(), order.end());
    for (std::size_t k = kMusicFiles; k < order.size(); ++k)
        std::filesystem::remove(card / order[k]);
    return card;
}

// Where the first and the last kept name sit in directory order, in percent.
std::pair<double, double> NamePlaces(const std::filesystem::path& card)
{
    std::vector<std::size_t> at;
    std::size_t index = 0;
    for (const auto& entry : std::filesystem::directory_iterator(card)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == kMusicNameLength && name.ends_with(".mp3"))
            at.push_back(index);
        ++index;
    }
    if (at.size() != kMusicFiles)
        Fail("the card folder holds the wrong number of music files");
    return {100.0 * at.front() / index, 100.0 * (at.back() + 1) / index};
}

long long DatabaseLength(const std::filesystem::path& card)
{
    std::error_code failed;
    const auto length = std::filesystem::file_size(DatabaseFile(card), failed);
    if (failed)
        Fail("no database file after a press");
    return static_cast<long long>(length);
}

const std::string kCliPath = ProgramPath(DRUMO_CLI_PATH);
const std::string kFloorPressPath = ProgramPath(FLOOR_PRESS_PATH);

// Prints one comparison of the press (the subject) with the floor.
bool Report(const char* title, const Compared& f, long long bytes)
{
    const std::vector<double>& pressTimes = f.subject.wall;
    const std::vector<double>& floorTimes = f.baseline.wall;
    const double press = Median(pressTimes), floor = Median(floorTimes);
    const double ratio = press / floor;
    std::printf("%s, %zu rounds:\n", title, pressTimes.size());
    std::printf("  press  median %8.3f ms  min %8.3f ms\n", press * 1e3, Min(pressTimes) * 1e3);
    std::printf("  floor  median %8.3f ms  min %8.3f ms  (%.0f ns per 1-byte write)\n", floor * 1e3,
                Min(floorTimes) * 1e3, floor / static_cast<double>(bytes) * 1e9);
    std::printf("  ratio  median %8.3f     min %8.3f     target <= %.2f: %s\n", ratio,
                Min(pressTimes) / Min(floorTimes), kTarget, ratio <= kTarget ? "met" : "NOT met");
    return ratio <= kTarget;
}

void Usage()
{
    std::fprintf(stderr, "Usage: press_vs_floor [--rounds N] [--in PARENT] [--sizes A,B,...]\n");
    std::exit(2);
}

// One card folder, both comparisons. Returns whether both met the target.
bool Measure(const std::filesystem::path& parent, int others, Placement placement, int rounds)
{
    const std::filesystem::path card = PrepareCard(parent, others, placement);
    const auto [first, last] = NamePlaces(card);
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(card);

    // Both must write the same number of bytes, or the comparison is void.
    const long floorBytes = floor_press();
    try {
        drumo::CreateDatabase();
    } catch (const drumo::Exception& error) {
        Fail("press failed: " + error.Message());
    }
    const long long bytes = DatabaseLength(card);
    if (floorBytes != bytes)
        Fail("the floor writes " + std::to_string(floorBytes) + " bytes, the press " +
             std::to_string(bytes));
    std::printf("\n== %d other files, names %s (%.1f%% to %.1f%% of directory order); "
                "database %lld bytes\n",
                others, placement == Placement::Early ? "early" : "late", first, last,
                static_cast<long long>(bytes));

    const Compared inProcess = Compare(
        rounds,
        [] {
            drumo::CreateDatabase();
            return 0.0;
        },
        [] {
            if (floor_press() < 0)
                Fail("the floor press failed");
            return 0.0;
        });
    bool met = Report("In process (CreateDatabase vs floor_press())", inProcess, bytes);

    // clang-format off
    const Compared programs = Compare(
        rounds, [&] { return Spawn({kCliPath, "-C", card.string()}); },
        [&] { return Spawn({kFloorPressPath, card.string()}); });
    // clang-format on
    if (DatabaseLength(card) != bytes)
        Fail("the database changed length");
    met = Report("As programs (drumo-itunesdb-cli -C DIR vs floor_press DIR)", programs, bytes) &&
          met;

    std::filesystem::current_path(start);
    RemoveCard(card);
    return met;
}

}  // namespace

int main(int argc, char* argv[])
{
    int rounds = 40;
    std::vector<int> sizes = {0, 2000, 20000, 200000};
    std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (arg == "--in" && i + 1 < argc) {
            parent = argv[++i];
        } else if (arg == "--sizes" && i + 1 < argc) {
            sizes.clear();
            std::string list = argv[++i];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                sizes.push_back(std::atoi(list.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        } else {
            Usage();
        }
    }
    if (rounds < 1)
        Usage();

    std::printf("Card folders in %s; 25 names of %zu bytes (.mp3); %d rounds each\n",
                parent.string().c_str(), kMusicNameLength, rounds);
    bool met = true;
    for (const int others : sizes) {
        for (const Placement placement : {Placement::Early, Placement::Late})
            met = Measure(parent, others, placement, rounds) && met;
    }
    return met ? 0 : 3;
}
