// A press that reads the tags (--tags) against the same press without them,
// in a card folder of 25 tagged .mp3 files: each a few MB of MPEG frames
// with an ID3v2.3 tag before them (title, artist, album and genre, as 8-bit
// text in code page 1251 and in Latin-1, and as UTF-16, then 2 KB of
// padding) and an ID3v1 tag after them; every third file's ID3v2 tag also
// carries a 200 KB cover picture (an APIC frame), which TagLib reads and
// parses whole before it reaches the texts.
//
//   tags_press [--rounds N] [--in PARENT] [--audio-mb M] [--picture-kb K]
//              [--info]
//
// (defaults: 40 rounds, the system's temporary folder, 3 MB, 200 KB; a
// picture of 0 KB is none). The frames are of a constant bit rate without
// an Info header, so that the reader finds the stream's length from its
// last frame and samples the frames between (the slower way, which lame -t
// and old encoders make it take); with --info the first frame is an Info
// header counting the frames and bytes, as lame and ffmpeg write by
// default, and the reader reads no frame beyond it.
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
#include "tests/support/tagged_files.h"

#include "harness.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

const char drumo::bench::kBenchName[] = "tags_press";

namespace {

using namespace drumo::bench;
using drumo::test::Encoding;
using drumo::test::TextFrame;

constexpr int kMusicFiles = 25;
constexpr std::size_t kPaddingBytes = 2048;
constexpr std::size_t kMpegFrameBytes = 417;
constexpr double kTarget = 1.25;
constexpr char kAlbumMark[] = "Bench Album";

std::string TwoDigits(int n)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return digits;
}

// The ID3v2.3 tag of track n (1..25); every third one with a picture of
// `pictureBytes` (none when 0).
std::string Id3v2Tag(int n, std::size_t pictureBytes)
{
    const std::string number = TwoDigits(n);
    std::vector<TextFrame> frames;
    switch (n % 3) {
    case 0:  // code page 1251: "Песня NN" by "Кино"
        frames = {{"TIT2", Encoding::Latin1, "\xcf\xe5\xf1\xed\xff " + number},
                  {"TPE1", Encoding::Latin1, "\xca\xe8\xed\xee"}};
        break;
    case 1:  // Latin-1: "Motörhead"
        frames = {{"TIT2", Encoding::Latin1, "Ace of Spades " + number},
                  {"TPE1", Encoding::Latin1, "Mot\xf6rhead"}};
        break;
    default:  // UTF-16: "Трек NN" by "Земфира"
        frames = {{"TIT2", Encoding::Utf16, drumo::test::Utf16WithBom("Трек " + number)},
                  {"TPE1", Encoding::Utf16, drumo::test::Utf16WithBom("Земфира")}};
        break;
    }
    frames.push_back({"TALB", Encoding::Latin1, kAlbumMark + (" " + number)});
    frames.push_back({"TCON", Encoding::Latin1, "(17)"});
    const std::string picture =
        n % 3 == 0 && pictureBytes > 0
            ? drumo::test::Id3v2Picture(3, pictureBytes, static_cast<std::uint32_t>(n))
            : std::string();
    return drumo::test::Id3v2(3, frames, picture, kPaddingBytes);
}

std::string BigEndian32(std::size_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// MPEG frames of `audioBytes` (rounded up to whole frames); with `info`,
// the first one is an Info header (after the frame header and the 32 bytes
// of side information of MPEG-1 stereo): the frames and the bytes it
// counts, a table of contents and a quality, as lame writes it.
std::string Audio(std::size_t audioBytes, bool info)
{
    const std::size_t frames = (audioBytes + kMpegFrameBytes - 1) / kMpegFrameBytes;
    std::string audio = drumo::test::MpegAudio(frames);
    if (info && frames > 0) {
        std::string toc(100, '\0');
        for (int i = 0; i < 100; ++i)
            toc[static_cast<std::size_t>(i)] = static_cast<char>(i * 256 / 100);
        const std::string header = "Info" + BigEndian32(0x0F) + BigEndian32(frames) +
                                   BigEndian32(frames * kMpegFrameBytes) + toc + BigEndian32(0);
        audio.replace(4 + 32, header.size(), header);
    }
    return audio;
}

// Track n: its ID3v2 tag, its audio and its ID3v1 tag.
std::string MusicFile(int n, std::size_t audioBytes, std::size_t pictureBytes, bool info)
{
    return Id3v2Tag(n, pictureBytes) + Audio(audioBytes, info) +
           drumo::test::Id3v1("Title " + TwoDigits(n), "Artist", kAlbumMark, 17 /* Rock */, "1996",
                              static_cast<std::uint8_t>(n));
}

// The card folder: the database's three folders and the 25 music files.
// Returns it and the bytes of music written.
std::filesystem::path PrepareCard(const std::filesystem::path& parent, std::size_t audioBytes,
                                  std::size_t pictureBytes, bool info, std::uintmax_t& total)
{
    const std::filesystem::path card = MakeCard(parent, "drumo-bench-tags-");
    total = 0;
    for (int n = 1; n <= kMusicFiles; ++n) {
        const std::filesystem::path path = card / ("Track " + TwoDigits(n) + ".mp3");
        WriteFile(path, MusicFile(n, audioBytes, pictureBytes, info));
        total += std::filesystem::file_size(path);
    }
    return card;
}

std::string DatabaseBytes(const std::filesystem::path& card)
{
    if (!std::filesystem::exists(DatabaseFile(card)))
        Fail("no database file after a press");
    return ReadFile(DatabaseFile(card));
}

const std::string kCliPath = ProgramPath(DRUMO_CLI_PATH);
const std::string kTagReaderPath = ProgramPath(DRUMO_TAG_READER_PATH);

void PrintLine(const char* name, const std::vector<double>& values)
{
    std::printf("  %-13s median %8.3f ms  min %8.3f ms  quartiles %8.3f - %8.3f ms\n", name,
                Median(values) * 1e3, Quantile(values, 0) * 1e3, Quantile(values, 0.25) * 1e3,
                Quantile(values, 0.75) * 1e3);
}

void PrintRatio(const char* name, const std::vector<double>& tags, const std::vector<double>& plain)
{
    std::printf("  %-13s median %8.3f     min %8.3f\n", name, Median(tags) / Median(plain),
                Quantile(tags, 0) / Quantile(plain, 0));
}

// Prints one comparison of the press with tags (the subject) and without;
// returns whether its median ratio of elapsed times meets `target` (any,
// when target is 0).
bool Report(const char* title, const Compared& f, double target)
{
    const Times& tags = f.subject;
    const Times& plain = f.baseline;
    const double ratio = Median(tags.wall) / Median(plain.wall);
    std::printf("%s, %zu rounds:\n", title, tags.wall.size());
    PrintLine("--tags", tags.wall);
    PrintLine("without", plain.wall);
    if (kCpuTimes) {
        PrintLine("--tags CPU", tags.cpu);
        PrintLine("without CPU", plain.cpu);
        PrintRatio("ratio CPU", tags.cpu, plain.cpu);
    }
    PrintRatio("ratio", tags.wall, plain.wall);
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
                 "Usage: tags_press [--rounds N] [--in PARENT] [--audio-mb M] [--picture-kb K] "
                 "[--info]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char* argv[])
{
    int rounds = 40;
    int audioMb = 3;
    int pictureKb = 200;
    bool info = false;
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
        else if (arg == "--info")
            info = true;
        else
            Usage();
    }
    if (rounds < 1 || audioMb < 0 || pictureKb < 0)
        Usage();

    std::uintmax_t total = 0;
    const std::filesystem::path card =
        PrepareCard(parent, static_cast<std::size_t>(audioMb) * 1024 * 1024,
                    static_cast<std::size_t>(pictureKb) * 1024, info, total);
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::current_path(card);

    drumo::PressOptions withTags;
    withTags.tags = true;
    // The reader lies beside the programs (or where they find it), not
    // beside this one.
    withTags.tagReader = kTagReaderPath;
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
    std::printf("Card folder %s: %d .mp3 files, %.1f MB in all (%d MB of audio each, %s Info "
                "header, %d with a %d KB picture); database %zu bytes with tags, %zu without\n",
                card.string().c_str(), kMusicFiles, static_cast<double>(total) / 1e6, audioMb,
                info ? "with an" : "without", pictureKb > 0 ? kMusicFiles / 3 : 0, pictureKb,
                tagged.size(), plain.size());

    // clang-format off
    const Compared programs = Compare(
        rounds, [&] { return Spawn({kCliPath, "--tags", "-C", card.string()}); },
        [&] { return Spawn({kCliPath, "-C", card.string()}); });
    // clang-format on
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

    if (kCpuTimes) {
        // The tag reader's own start, which every press with --tags adds:
        // started with nothing to read, to its handshake and its end
        // (measured where CPU times are).
        Times reader;
        for (int round = 0; round < rounds; ++round)
            Measure([] { return Spawn({kTagReaderPath}, Streams::Null); }, reader);
        std::printf("The tag reader's start alone, %d rounds:\n", rounds);
        PrintLine("reader", reader.wall);
        PrintLine("reader CPU", reader.cpu);
    }

    std::filesystem::current_path(start);
    RemoveCard(card);
    return met ? 0 : 3;
}
