// Presses with --tags over real music files made by ffmpeg and lame: libgpod
// reads back each number the file gives (size, length, track and disc with
// their counts, year, bit rate, sample rate), and the length is held to the
// audio's own, known by construction (a tone of a given duration).
#include "output/press.h"
#include "tests/support/gpod_reader.h"
#include "tests/support/tag_reader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

struct MadeFile {
    const char* name;
    // Run in the card's folder; "SINE12" and "SINE3" stand for ffmpeg's
    // input of a 440 Hz tone of 12 s and of 3 s, NOISE12 for 12 s of noise
    // whose first half is quiet (a variable bit rate that moves).
    std::string command;
    std::uint32_t seconds;  // the audio's length by construction
    double tolerance;       // of the length, as a share of it
    std::uint32_t bitRate;  // exact, or 0: the file's size over its length
    std::uint32_t sampleRate;
    std::uint32_t trackNumber, tracks, year, discNumber, discs;
    bool lengthKnown = true;  // false: the fixed length and no bit rate
};

std::string Expanded(std::string command)
{
    const std::pair<std::string, std::string> inputs[] = {
        {"SINE12", "-f lavfi -i sine=frequency=440:duration=12:sample_rate=44100"},
        {"SINE3", "-f lavfi -i sine=frequency=440:duration=3:sample_rate=44100"},
        {"NOISE12",
         "-f lavfi -i anoisesrc=d=12:r=44100 -af \"volume=enable='lt(t,6)':volume=0.01\""},
    };
    for (const auto& [word, input] : inputs) {
        for (std::size_t at; (at = command.find(word)) != std::string::npos;)
            command.replace(at, word.size(), input);
    }
    return command;
}

const char* const kFfmpeg = "ffmpeg -nostdin -v error ";

std::vector<MadeFile> Files()
{
    const std::string ff = kFfmpeg;
    // clang-format off
    return {
        // Constant bit rate with an Info header (ffmpeg writes one), tagged.
        {"cbr-info.mp3",
         ff + "SINE12 -c:a libmp3lame -b:a 128k -metadata track=3/12 -metadata date=1988 "
              "-metadata disc=1/2 cbr-info.mp3",
         12, 0.01, 128, 44100, 3, 12, 1988, 1, 2},
        // Constant bit rate without one (lame -t), resampled to 32 kHz.
        {"cbr-bare.mp3",
         ff + "SINE12 tone.wav && lame --quiet -t -b 192 --resample 32 tone.wav cbr-bare.mp3 && "
              "rm tone.wav",
         12, 0.01, 192, 32000, 0, 0, 0, 0, 0},
        // Variable bit rate with a Xing header (lame -V), at 48 kHz.
        {"vbr-xing.mp3",
         ff + "-f lavfi -i sine=frequency=440:duration=12:sample_rate=48000 tone.wav && "
              "lame --quiet -V 2 --tt Xing --tn 7 --ty 2020 tone.wav vbr-xing.mp3 && rm tone.wav",
         12, 0.01, 0, 48000, 7, 0, 2020, 0, 0},
        // Variable bit rate without a header: its length is not in it.
        {"vbr-bare.mp3", ff + "NOISE12 -c:a libmp3lame -q:a 2 -write_xing 0 vbr-bare.mp3", 12, 0,
         0, 44100, 0, 0, 0, 0, 0, false},
        // AAC in MP4, tagged; and a mono one at 22,050 Hz.
        {"aac.m4a",
         ff + "SINE12 -c:a aac -b:a 128k -metadata track=5/9 -metadata date=2001 "
              "-metadata disc=2/3 aac.m4a",
         12, 0.01, 0, 44100, 5, 9, 2001, 2, 3},
        {"aac-22k.m4a",
         ff + "-f lavfi -i sine=frequency=440:duration=12:sample_rate=22050 -ac 1 -c:a aac "
              "-b:a 64k aac-22k.m4a",
         12, 0.01, 0, 22050, 0, 0, 0, 0, 0},
        // 3 s of AAC: TagLib counts the encoder's priming and padding,
        // 23 ms here.
        {"aac-3s.m4a", ff + "SINE3 -c:a aac -b:a 128k aac-3s.m4a", 3, 0.01, 0, 44100, 0, 0, 0, 0, 0},
    };
    // clang-format on
}

// The sample rate as the big-endian single at offset 136 of the k-th
// track item.
std::uint32_t RateSingleOfTrack(const std::vector<std::uint8_t>& bytes, std::size_t k)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; seen <= k; ++seen, ++at) {
        const std::uint8_t tag[] = {'t', 'i', 'h', 'm'};
        while (at + 4 <= bytes.size() && !std::equal(tag, tag + 4, bytes.begin() + at))
            ++at;
    }
    --at;
    return std::uint32_t{bytes.at(at + 136)} << 24 | std::uint32_t{bytes.at(at + 137)} << 16 |
           std::uint32_t{bytes.at(at + 138)} << 8 | bytes.at(at + 139);
}

TEST(FileNumbers, AreReadBackByLibgpod)
{
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    const std::vector<MadeFile> files = Files();
    for (const MadeFile& file : files) {
        const std::string command = "cd '" + card.path.string() + "' && " + Expanded(file.command);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    {
        test::CurrentFolder inside(card.path);
        CreateDatabase(PressOptions{.tags = true, .tagReader = test::BuiltTagReader()});
    }
    const fs::path database = test::DatabaseFileIn(card.path);
    test::GpodDatabase read;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(database.string(), read, error)) << error;
    ASSERT_EQ(read.tracks.size(), files.size());
    const std::vector<std::uint8_t> bytes = test::ReadFile(database);

    for (std::size_t i = 0; i < read.tracks.size(); ++i) {
        const test::GpodTrack& track = read.tracks[i];
        const std::string name = track.location.substr(1);
        SCOPED_TRACE(name);
        const auto made = std::find_if(files.begin(), files.end(),
                                       [&](const MadeFile& f) { return name == f.name; });
        ASSERT_NE(made, files.end());
        const auto size = static_cast<std::uint32_t>(fs::file_size(card.path / name));
        EXPECT_EQ(track.size, size);
        EXPECT_EQ(track.trackNumber, made->trackNumber);
        EXPECT_EQ(track.tracks, made->tracks);
        EXPECT_EQ(track.year, made->year);
        EXPECT_EQ(track.discNumber, made->discNumber);
        EXPECT_EQ(track.discs, made->discs);
        EXPECT_EQ(track.sampleRate, made->sampleRate);
        const float rate = static_cast<float>(made->sampleRate);
        std::uint32_t single = 0;
        std::memcpy(&single, &rate, 4);
        EXPECT_EQ(RateSingleOfTrack(bytes, i), single);
        if (!made->lengthKnown) {
            EXPECT_EQ(track.length, 0x00FEFEFEu);
            EXPECT_EQ(track.bitRate, 0u);
            continue;
        }
        const double expected = 1000.0 * made->seconds;
        std::cout << name << ": " << track.length << " ms for " << expected << " ms, "
                  << track.bitRate << " kbit/s\n";
        EXPECT_NEAR(track.length, expected, expected * made->tolerance);
        EXPECT_GE(track.length, expected) << "the encoder's delay and padding are counted";
        if (made->bitRate != 0) {
            EXPECT_EQ(track.bitRate, made->bitRate);
        } else {
            // The average: what the file's audio takes per second, within 10%.
            const double average = size * 8.0 / track.length;
            EXPECT_NEAR(track.bitRate, average, average * 0.1);
        }
    }
}

}  // namespace
}  // namespace drumo
