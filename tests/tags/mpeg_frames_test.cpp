// The reader's own search for MPEG frames and its reading of the audio
// properties against TagLib's: over streams of every shape it meets (frames
// of one bit rate and of several, with padding, of MPEG-2, with noise that
// holds false frame syncs, an Info, Xing or VBRI header or a broken one,
// junk before or after the frames, a cut last frame, the tags at either
// end), the same frames are found at every position asked and the same
// length, bit rate and sample rate are read.
#include "tags/mpeg_frames.h"

#include "tests/support/tagged_files.h"

#include <gtest/gtest.h>

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegheader.h>
#include <taglib/mpegproperties.h>
#include <taglib/tbytevectorstream.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace drumo {
namespace {

std::string BigEndian32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// One frame: its four header bytes and `length` bytes in all, the rest
// silence, or noise (which holds frame syncs of its own) from `random`.
std::string Frame(std::uint32_t header, std::size_t length, std::mt19937* random = nullptr)
{
    std::string frame = BigEndian32(header);
    while (frame.size() < length)
        frame += random != nullptr ? static_cast<char>((*random)()) : '\0';
    return frame;
}

// MPEG-1 layer III, 44.1 kHz, stereo: 128 kbit/s (417 bytes, 418 padded),
// 192 kbit/s (626) and 64 kbit/s (208); MPEG-2 layer III, 22.05 kHz,
// 64 kbit/s (417).
constexpr std::uint32_t k128 = 0xFFFB9000, k128Padded = 0xFFFB9200, k192 = 0xFFFBB000,
                        k64 = 0xFFFB5000, kMpeg2 = 0xFFF38000;

std::string Frames(std::uint32_t header, std::size_t length, int count,
                   std::mt19937* random = nullptr)
{
    std::string frames;
    for (int i = 0; i < count; ++i)
        frames += Frame(header, length, random);
    return frames;
}

// A first frame of 128 kbit/s whose side information is followed by
// `name` ("Info", "Xing") with `flags`, the frames and the bytes.
std::string CountingFrame(const char* name, std::uint32_t flags, std::uint32_t frames,
                          std::uint32_t bytes)
{
    std::string frame = Frame(k128, 417);
    const std::string header = name + BigEndian32(flags) + BigEndian32(frames) + BigEndian32(bytes);
    frame.replace(4 + 32, header.size(), header);
    return frame;
}

// A VBRI header, where Fraunhofer's encoder puts it (32 bytes after the
// frame header): its version, delay and quality, then the bytes and frames.
std::string VbriFrame(std::uint32_t frames, std::uint32_t bytes)
{
    std::string frame = Frame(k128, 417);
    const std::string header = "VBRI" + std::string(6, '\1') + BigEndian32(bytes) +
                               BigEndian32(frames) + std::string(18, '\0');
    frame.replace(4 + 32, header.size(), header);
    return frame;
}

// The length TagLib gives a frame of this header.
std::size_t TagLibFrameLength(std::uint32_t header)
{
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector((BigEndian32(header) + std::string(64, '\0')).data(), 68));
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    return static_cast<std::size_t>(TagLib::MPEG::Header(&file, 0, false).frameLength());
}

const std::string kTitleTag = test::Id3v2(3, {{"TIT2", test::Encoding::Latin1, "Song"}}, {}, 100);
const std::string kId3v1 = test::Id3v1("Song", "Artist", "Album");
const std::string kApe = test::Ape({{"Title", "Song"}, {"Artist", "Artist"}});

struct StreamCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<StreamCase> Cases()
{
    std::mt19937 random(7);
    const std::string noise = Frames(k128, 417, 300, &random);
    std::string mixed;
    // 192, 64 and 128 kbit/s in turn, each frame of its own length.
    const std::pair<std::uint32_t, std::size_t> rates[] = {{k192, 626}, {k64, 208}, {k128, 417}};
    for (int i = 0; i < 120; ++i)
        mixed += Frame(rates[i % 3].first, rates[i % 3].second, &random);
    // MPEG-1 layer I without a checksum: the second byte of its sync is
    // 0xFF, which TagLib never takes for a frame.
    const std::string layerOne = Frames(0xFFFF4000, TagLibFrameLength(0xFFFF4000), 300);
    std::string padded;
    for (int i = 0; i < 200; ++i)
        padded += i % 2 == 0 ? Frame(k128, 417) : Frame(k128Padded, 418);
    const std::string silence = Frames(k128, 417, 200);
    return {
        {"SilenceBare", silence},
        {"SilenceWithTags", kTitleTag + silence + kId3v1},
        {"SilenceWithApeAndId3v1", kTitleTag + silence + kApe + kId3v1},
        {"SilenceWithApeAlone", silence + kApe},
        {"NoiseWithTags", kTitleTag + noise + kId3v1},
        {"NoiseWithApe", noise + kApe + kId3v1},
        {"SeveralBitRates", kTitleTag + mixed + kId3v1},
        {"Padded", padded + kId3v1},
        {"LayerOneUnsynced", layerOne + kId3v1},
        {"Mpeg2", kTitleTag + Frames(kMpeg2, 417, 150, &random) + kId3v1},
        // The first frame's sync across the end of the first block read.
        {"JunkBeforeAndAfter", std::string(1023, '\x5A') + silence + std::string(300, '\xFF')},
        {"LastFrameCut", kTitleTag + silence + Frame(k128, 200) + kId3v1},
        {"Info", kTitleTag + CountingFrame("Info", 0x0F, 200, 200 * 417) + silence + kId3v1},
        {"XingOfSeveralRates", CountingFrame("Xing", 0x03, 121, 121 * 417) + mixed},
        {"XingWithoutCounts", CountingFrame("Xing", 0x0C, 200, 200 * 417) + silence + kId3v1},
        {"XingOfNoFrames", CountingFrame("Xing", 0x03, 0, 0) + silence},
        {"Vbri", VbriFrame(201, 201 * 417) + silence},
        {"NoFrames", kTitleTag + std::string(5000, '\x11') + kId3v1},
        {"TagsAlone", kTitleTag + kId3v1},
        {"Tiny", Frames(k128, 40, 3)},
        {"Empty", ""},
    };
}

class MpegFrames : public testing::TestWithParam<StreamCase> {};

TEST_P(MpegFrames, AreFoundAndReadAsTagLibDoes)
{
    const TagLib::ByteVector data(GetParam().bytes.data(),
                                  static_cast<unsigned int>(GetParam().bytes.size()));
    TagLib::ByteVectorStream withProperties(data);
    TagLib::MPEG::File taglib(&withProperties, TagLib::ID3v2::FrameFactory::instance(), true,
                              TagLib::AudioProperties::Average);
    TagLib::ByteVectorStream without(data);
    TagLib::MPEG::File ours(&without, TagLib::ID3v2::FrameFactory::instance(), false);
    ASSERT_EQ(ours.isValid(), taglib.isValid());
    if (!taglib.isValid())
        return;

    const long size = static_cast<long>(data.size());
    EXPECT_EQ(LastMpegFrame(ours), taglib.lastFrameOffset());
    // Every position of the first 640 bytes (a frame's length and more),
    // then every 97th up to 6,000, then a few near the end.
    std::vector<long> positions;
    for (long position = 0; position <= std::min(size, 6000L); position += position < 640 ? 1 : 97)
        positions.push_back(position);
    for (const long position : {size / 4, size / 2, size / 4 * 3, size - 1500, size - 600,
                                size - 129, size - 2, size - 1, size}) {
        if (position >= 0)
            positions.push_back(position);
    }
    int differing = 0;
    for (const long position : positions) {
        const long found = NextMpegFrame(ours, position);
        const long expected = taglib.nextFrameOffset(position);
        if (found != expected && ++differing <= 5)
            ADD_FAILURE() << "from " << position << ": " << found << ", TagLib " << expected;
    }
    EXPECT_EQ(differing, 0);

    const MpegAudio audio = ReadMpegAudio(ours);
    const TagLib::MPEG::Properties* properties = taglib.audioProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(audio.firstFrame, taglib.firstFrameOffset());
    EXPECT_EQ(audio.counted, properties->xingHeader() != nullptr);
    EXPECT_EQ(audio.lengthMilliseconds, properties->lengthInMilliseconds());
    EXPECT_EQ(audio.bitRate, properties->bitrate());
    EXPECT_EQ(audio.sampleRate, properties->sampleRate());
    if (!audio.counted && audio.firstFrame >= 0 && audio.bitRate > 0) {
        EXPECT_EQ(audio.lastFrame, taglib.lastFrameOffset());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, MpegFrames, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace drumo
