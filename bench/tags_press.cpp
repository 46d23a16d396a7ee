// A press that reads the tags (--tags) against the same press without them,
// in a card folder of 25 tagged .mp3 files: each a few MB of MPEG frames
// with an ID3v2.3 tag before them (title, artist, album and genre, as 8-bit
// text in code page 1251 and in Latin-1, and as UTF-16, then 2 KB of
// padding) and an ID3v1 tag after them; every third file's ID3v2 tag also
// carries a 200 KB cover picture (an APIC frame), which TagLib reads and
// parses whole before it reaches the texts.
//
//   tags_press [--rounds N] [--in PARENT] [--audio-mb M] [--picture-kb K]
//
// (defaults: 40 rounds, the system's temporary folder, 3 MB, 200 KB; a
// picture of 0 KB is none).
//
// Two comparisons, each over N rounds that alternate which of the two runs
// first, after a few unmeasured rounds (so the files are in the page cache,
// as they are for a second press of the same card):
//  - as programs: drumo-itunesdb-cli --tags -C DIR against
//    drumo-itunesdb-cli -C DIR, each started and waited for. This is what a
//    user's press costs; the target, at most 1.25 times the elapsed time
//    (median), is for this one.
//  - in process: CreateDatabase() with and without the tags, called in the
//    card folder by this program: the tags' own cost, without the start-up
//    that both programs share.
// Each gives the elapsed time and, on Linux, the CPU time (user and system,
// of the program or of this process) of every round; on a machine shared
// with other work the CPU time moves less than the elapsed time.
// Before it measures, the program checks that the press with tags lists
// the tags' album and the one without does not.
#include "output/press.h"
#include "platform/errors.h"
#include "tags/process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMusicFiles = 25;
constexpr std::size_t kPaddingBytes = 2048;
constexpr double kTarget = 1.25;
constexpr char kAlbumMark[] = "Bench Album";

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "tags_press: %s\n", what.c_str());
    std::exit(1);
}

void Append(Bytes& to, const std::string& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void AppendBe32(Bytes& to, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        to.push_back(static_cast<std::uint8_t>(value >> shift));
}

// An ID3v2.3 frame: its identifier, its length (32 bits, not synchsafe in
// version 2.3), no flags, its body.
void AppendFrame(Bytes& tag, const char* id, const Bytes& body)
{
    Append(tag, id);
    AppendBe32(tag, static_cast<std::uint32_t>(body.size()));
    tag.push_back(0);
    tag.push_back(0);
    tag.insert(tag.end(), body.begin(), body.end());
}

// A text frame's body: encoding 0 (8-bit) and the bytes as they are.
Bytes EightBit(const std::string& bytes)
{
    Bytes body{0};
    Append(body, bytes);
    return body;
}

// A text frame's body: encoding 1, UTF-16 little-endian with its byte-order
// mark, from code points below U+10000.
Bytes Utf16(const std::u16string& text)
{
    Bytes body{1, 0xFF, 0xFE};
    for (const char16_t c : text) {
        body.push_back(static_cast<std::uint8_t>(c & 0xFF));
        body.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return body;
}

std::string TwoDigits(int n)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return digits;
}

// The ID3v2.3 tag of track n (1..25); every third one with a picture of
// `pictureBytes` (none when 0).
Bytes Id3v2Tag(int n, std::size_t pictureBytes, std::mt19937& random)
{
    const std::string number = TwoDigits(n);
    Bytes frames;
    switch (n % 3) {
    case 0:  // code page 1251: "Песня NN" by "Кино"
        AppendFrame(frames, "TIT2", EightBit("\xcf\xe5\xf1\xed\xff " + number));
        AppendFrame(frames, "TPE1", EightBit("\xca\xe8\xed\xee"));
        break;
    case 1:  // Latin-1: "Motörhead"
        AppendFrame(frames, "TIT2", EightBit("Ace of Spades " + number));
        AppendFrame(frames, "TPE1", EightBit("Mot\xf6rhead"));
        break;
    default:  // UTF-16: "Трек NN" by "Земфира"
        AppendFrame(frames, "TIT2", Utf16(u"\u0422\u0440\u0435\u043a " +
                                          std::u16string(number.begin(), number.end())));
        AppendFrame(frames, "TPE1", Utf16(u"\u0417\u0435\u043c\u0444\u0438\u0440\u0430"));
        break;
    }
    AppendFrame(frames, "TALB", EightBit(kAlbumMark + (" " + number)));
    AppendFrame(frames, "TCON", EightBit("(17)"));
    if (n % 3 == 0 && pictureBytes > 0) {
        // A JPEG picture's start, then bytes that no compressor would shrink.
        Bytes picture{0};
        Append(picture, std::string("image/jpeg") + '\0');
        picture.push_back(3);  // the front cover
        picture.push_back(0);  // no description
        for (const int b : {0xFF, 0xD8, 0xFF, 0xE0})
            picture.push_back(static_cast<std::uint8_t>(b));
        while (picture.size() < pictureBytes)
            picture.push_back(static_cast<std::uint8_t>(random()));
        AppendFrame(frames, "APIC", picture);
    }
    frames.resize(frames.size() + kPaddingBytes, 0);

    const auto size = static_cast<std::uint32_t>(frames.size());
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7)  // synchsafe
        tag.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7F));
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

// The ID3v1 tag of track n: 128 bytes at the file's end.
Bytes Id3v1Tag(int n)
{
    const auto field = [](Bytes& tag, const std::string& text, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            tag.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    };
    Bytes tag = {'T', 'A', 'G'};
    field(tag, "Title " + TwoDigits(n), 30);
    field(tag, "Artist", 30);
    field(tag, kAlbumMark, 30);
    field(tag, "1996", 4);
    field(tag, "", 28);
    tag.push_back(0);
    tag.push_back(static_cast<std::uint8_t>(n));  // the track number
    tag.push_back(17);                            // Rock
    return tag;
}

void WriteMusicFile(const std::filesystem::path& path, int n, std::size_t audioBytes,
                    std::size_t pictureBytes, std::mt19937& random)
{
    // MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz (417 bytes each).
    Bytes frame = {0xFF, 0xFB, 0x90, 0x64};
    frame.resize(417, 0);

    std::ofstream file(path, std::ios::binary);
    const Bytes head = Id3v2Tag(n, pictureBytes, random);
    file.write(reinterpret_cast<const char*>(head.data()),
               static_cast<std::streamsize>(head.size()));
    for (std::size_t written = 0; written < audioBytes; written += frame.size())
        file.write(reinterpret_cast<const char*>(frame.data()),
                   static_cast<std::streamsize>(frame.size()));
    const Bytes tail = Id3v1Tag(n);
    file.write(reinterpret_cast<const char*>(tail.data()),
               static_cast<std::streamsize>(tail.size()));
    if (!file.flush())
        Fail("cannot write " + path.string());
}

// A new folder below `parent`.
std::filesystem::path MakeFolder(const std::filesystem::path& parent)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            parent / ("drumo-bench-tags-" + std::to_string(random() % 1000000));
        std::error_code failed;
        if (std::filesystem::create_directory(folder, failed))
            return folder;
        if (failed)
            Fail("cannot create a folder in " + parent.string() + ": " + failed.message());
    }
    Fail("no free folder name in " + parent.string());
}

// The card folder: the database's three folders and the 25 music files.
// Returns it and the bytes of music written.
std::filesystem::path PrepareCard(const std::filesystem::path& parent, std::size_t audioBytes,
                                  std::size_t pictureBytes, std::uintmax_t& total)
{
    const std::filesystem::path card = MakeFolder(parent);
    std::filesystem::create_directories(card / "iTunes" / "iTunes_Control" / "iTunes");
    std::mt19937 random(2024);
    total = 0;
    for (int n = 1; n <= kMusicFiles; ++n) {
        const std::filesystem::path path = card / ("Track " + TwoDigits(n) + ".mp3");
        WriteMusicFile(path, n, audioBytes, pictureBytes, random);
        total += std::filesystem::file_size(path);
    }
    return card;
}

std::string DatabaseBytes(const std::filesystem::path& card)
{
    std::ifstream file(card / "iTunes" / "iTunes_Control" / "iTunes" / "iTunesdb",
                       std::ios::binary);
    if (!file)
        Fail("no database file after a press");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

#ifdef _WIN32
// Under Wine the times that Windows keeps per process come in 10 ms steps,
// and another process's are not its own: only elapsed times are given.
constexpr bool kCpuTimes = false;

double OwnCpuSeconds()
{
    return 0;
}

// A program built beside this one, found from this program's own place
// (the build machine's paths mean nothing to Wine).
std::string Beside(const char* relative)
{
    char self[MAX_PATH];
    std::string path(self, GetModuleFileNameA(nullptr, self, sizeof self));
    return path.erase(path.find_last_of('\\') + 1) + relative;
}

// Runs the program to its end.
double Spawn(const std::vector<std::string>& argv)
{
    std::string commandLine;
    for (const std::string& arg : argv)
        commandLine += (commandLine.empty() ? "\"" : " \"") + arg + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        Fail("cannot start " + argv[0] + " (error " + std::to_string(GetLastError()) + ")");
    DWORD exitCode = 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (exitCode != 0)
        Fail(argv[0] + " failed");
    return 0;
}

const std::string kCliPath = Beside(DRUMO_CLI_PATH);
double SpawnReader()
{
    return 0;
}
constexpr bool kReaderStart = false;  // measured on Linux only

#else
constexpr bool kCpuTimes = true;

double CpuSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// Runs the program to its end; returns its CPU time (user and system).
double Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (const int err = posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ))
        Fail("cannot start " + argv[0] + ": " + std::strerror(err));
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(argv[0] + " failed");
    return CpuSeconds(usage);
}

// Starts the tag reader with nothing to read, to its handshake and its end;
// returns its CPU time.
double SpawnReader()
{
    const std::string reader = DRUMO_TAG_READER_PATH;
    char* args[] = {const_cast<char*>(reader.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int err = posix_spawn(&pid, args[0], &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        Fail("cannot start " + reader + ": " + std::strerror(err));
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(reader + " failed");
    return CpuSeconds(usage);
}
constexpr bool kReaderStart = true;

const std::string kCliPath = DRUMO_CLI_PATH;
#endif

// One side of a comparison: the elapsed time of each round, and the CPU
// time (user and system) that the round took.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

struct Figures {
    Times tags;
    Times plain;
};

// A run that returns the CPU time it took.
using Run = std::function<double()>;

void Measure(const Run& run, Times& times)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = run();
    times.wall.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    times.cpu.push_back(cpu);
}

// The value below which `share` of the sorted values lie (by the nearest
// rank).
double Quantile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const double last = static_cast<double>(values.size() - 1);
    return values[static_cast<std::size_t>(share * last + 0.5)];
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs both, alternating which goes first, after a few unmeasured rounds.
Figures Compare(int rounds, const Run& tags, const Run& plain)
{
    for (int i = 0; i < 3; ++i) {
        tags();
        plain();
    }
    Figures figures;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            Measure(tags, figures.tags);
            Measure(plain, figures.plain);
        } else {
            Measure(plain, figures.plain);
            Measure(tags, figures.tags);
        }
    }
    return figures;
}

void PrintLine(const char* name, const std::vector<double>& values)
{
    std::printf("  %-13s median %8.3f ms  min %8.3f ms  quartiles %8.3f - %8.3f ms\n", name,
                Median(values) * 1e3, Quantile(values, 0) * 1e3, Quantile(values, 0.25) * 1e3,
                Quantile(values, 0.75) * 1e3);
}

void PrintRatio(const char* name, const std::vector<double>& tags,
                const std::vector<double>& plain)
{
    std::printf("  %-13s median %8.3f     min %8.3f\n", name, Median(tags) / Median(plain),
                Quantile(tags, 0) / Quantile(plain, 0));
}

// Prints one comparison; returns whether its median ratio of elapsed times
// meets `target` (any, when target is 0).
bool Report(const char* title, const Figures& f, double target)
{
    const double ratio = Median(f.tags.wall) / Median(f.plain.wall);
    std::printf("%s, %zu rounds:\n", title, f.tags.wall.size());
    PrintLine("--tags", f.tags.wall);
    PrintLine("without", f.plain.wall);
    if (kCpuTimes) {
        PrintLine("--tags CPU", f.tags.cpu);
        PrintLine("without CPU", f.plain.cpu);
        PrintRatio("ratio CPU", f.tags.cpu, f.plain.cpu);
    }
    PrintRatio("ratio", f.tags.wall, f.plain.wall);
    if (target > 0)
        std::printf("  target: elapsed median <= %.2f times: %s\n", target,
                    ratio <= target ? "met" : "NOT met");
    return target <= 0 || ratio <= target;
}

void Press(const drumo::PressOptions& options)
{
    try {
        drumo::CreateDatabase(options);
    } catch (const drumo::Exception& error) {
        Fail("press failed: " + error.Message());
    }
}

void Usage()
{
    std::fprintf(stderr,
                 "Usage: tags_press [--rounds N] [--in PARENT] [--audio-mb M] [--picture-kb K]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char* argv[])
{
    int rounds = 40;
    int audioMb = 3;
    int pictureKb = 200;
    std::filesystem::path parent = std::filesystem::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (arg == "--in" && i + 1 < argc)
            parent = argv[++i];
        else if (arg == "--audio-mb" && i + 1 < argc)
            audioMb = std::atoi(argv[++i]);
        else if (arg == "--picture-kb" && i + 1 < argc)
            pictureKb = std::atoi(argv[++i]);
        else
            Usage();
    }
    if (rounds < 1 || audioMb < 0 || pictureKb < 0)
        Usage();

    std::uintmax_t total = 0;
    const std::filesystem::path card =
        PrepareCard(parent, static_cast<std::size_t>(audioMb) * 1024 * 1024,
                    static_cast<std::size_t>(pictureKb) * 1024, total);
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(card);

    drumo::PressOptions withTags;
    withTags.tags = true;
#ifdef _WIN32
    // The reader lies beside the programs, not beside this one.
    withTags.tagReader = drumo::RunningProgramFolder() + DRUMO_TAG_READER_RELATIVE;
#endif
    const drumo::PressOptions without;

    // The press with tags must list them, the one without must not.
    Press(withTags);
    const std::string tagged = DatabaseBytes(card);
    Press(without);
    const std::string plain = DatabaseBytes(card);
    if (tagged.find(kAlbumMark) == std::string::npos)
        Fail("the press with --tags does not list the tags' album");
    if (plain.find(kAlbumMark) != std::string::npos)
        Fail("the press without --tags lists the tags' album");
    std::printf("Card folder %s: %d .mp3 files, %.1f MB in all (%d MB of audio each, %d with a "
                "%d KB picture); database %zu bytes with tags, %zu without\n",
                card.string().c_str(), kMusicFiles, static_cast<double>(total) / 1e6, audioMb,
                pictureKb > 0 ? kMusicFiles / 3 : 0, pictureKb, tagged.size(), plain.size());

    const Figures programs = Compare(
        rounds, [&] { return Spawn({kCliPath, "--tags", "-C", card.string()}); },
        [&] { return Spawn({kCliPath, "-C", card.string()}); });
    const bool met =
        Report("As programs (drumo-itunesdb-cli --tags -C DIR vs -C DIR)", programs, kTarget);
    const auto inProcess = [](const drumo::PressOptions& options) {
        const double before = OwnCpuSeconds();
        Press(options);
        return OwnCpuSeconds() - before;
    };
    Report("In process (CreateDatabase with tags vs without)",
           Compare(
               rounds, [&] { return inProcess(withTags); }, [&] { return inProcess(without); }),
           0);

    if (kReaderStart) {
        // The tag reader's own start, which every press with --tags adds:
        // started with nothing to read, to its handshake and its end.
        Times reader;
        for (int round = 0; round < rounds; ++round)
            Measure(SpawnReader, reader);
        std::printf("The tag reader's start alone, %d rounds:\n", rounds);
        PrintLine("reader", reader.wall);
        PrintLine("reader CPU", reader.cpu);
    }

    std::filesystem::current_path(start);
    std::filesystem::remove_all(card);
    return met ? 0 : 3;
}
