// The numbers read from a music file (--tags) in the image: each at its
// offset of the track item, the sample rate also as the big-endian IEEE
// single that the format keeps at 136, against hand-written bytes; a
// number the file does not give keeps the fixed value.
#include "itdb/image.h"
#include "scan/scan.h"
#include "tests/support/expected_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drumo {
namespace {

using namespace test;

NameTable Names(const std::vector<std::string>& names)
{
    NameTable table;
    for (const std::string& name : names)
        table.slots[table.count++] = name;
    return table;
}

struct NumbersCase {
    const char* label;
    std::string name;
    TrackNumbers numbers;
    std::vector<Field> fields;  // in place of the fixed ones
};
class TrackNumbersImage : public testing::TestWithParam<NumbersCase> {};

TEST_P(TrackNumbersImage, AreStoredAtTheirOffsets)
{
    const NumbersCase& c = GetParam();
    const NameTable names = Names({c.name, "other.mp3"});
    TrackNumberTable numbers;
    numbers[0] = c.numbers;
    Image image;
    BuildImage(image, names, names.count, {}, numbers);
    const ExpectedDatabase expected =
        ComposeDatabase({{.name = c.name, .kind = KindOfName(c.name), .numbers = c.fields},
                         {.name = "other.mp3", .kind = Kind::Mpeg}});
    EXPECT_EQ(ImageLength(image), expected.length);
    EXPECT_TRUE(SameBytes(ImageBytes(image), Compose(expected.length, expected.records)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Numbers, TrackNumbersImage,
    testing::Values(
        NumbersCase{"NoneIsTheFixedTrack", "a.mp3", {}, {}},
        NumbersCase{"Every",
                    "a.mp3",
                    {.fileSize = 4123456,
                     .length = 258123,
                     .trackNumber = 3,
                     .trackCount = 12,
                     .year = 1988,
                     .bitRate = 128,
                     .sampleRate = 44100,
                     .discNumber = 1,
                     .discCount = 2},
                    {{36, Hex({0x00, 0x3E, 0xEB, 0x40})},
                     {40, Hex({0x00, 0x03, 0xF0, 0x4B})},
                     {44, B32(3)},
                     {48, B32(12)},
                     {52, Hex({0x00, 0x00, 0x07, 0xC4})},
                     {56, B32(128)},
                     {60, Hex({0xAC, 0x44, 0x00, 0x00})},
                     {92, B32(1)},
                     {96, B32(2)},
                     {136, Hex({0x47, 0x2C, 0x44, 0x00})}}},
        // The rate as a single: 48000.0, 22050.0, 8000.0, 96000.0.
        NumbersCase{"Rate48000InAnAacTrack", "b.m4a", {.sampleRate = 48000},
                    {{60, Hex({0xBB, 0x80, 0x00, 0x00})}, {136, Hex({0x47, 0x3B, 0x80, 0x00})}}},
        NumbersCase{"Rate22050", "a.mp3", {.sampleRate = 22050},
                    {{60, Hex({0x56, 0x22, 0x00, 0x00})}, {136, Hex({0x46, 0xAC, 0x44, 0x00})}}},
        NumbersCase{"Rate8000", "a.mp3", {.sampleRate = 8000},
                    {{60, Hex({0x1F, 0x40, 0x00, 0x00})}, {136, Hex({0x45, 0xFA, 0x00, 0x00})}}},
        // 65536 Hz and more do not fit offset 60, which stays 0.
        NumbersCase{"Rate65535", "a.mp3", {.sampleRate = 65535},
                    {{60, Hex({0xFF, 0xFF, 0x00, 0x00})}, {136, Hex({0x47, 0x7F, 0xFF, 0x00})}}},
        NumbersCase{"Rate65536", "a.mp3", {.sampleRate = 65536},
                    {{136, Hex({0x47, 0x80, 0x00, 0x00})}}},
        NumbersCase{"Rate96000", "a.mp3", {.sampleRate = 96000},
                    {{136, Hex({0x47, 0xBB, 0x80, 0x00})}}},
        // A length alone: the rate keeps the kind's fixed single.
        NumbersCase{"LengthAloneInAnAacTrack", "b.m4a", {.length = 1},
                    {{40, B32(1)}}},
        NumbersCase{"LargestValues", "a.mp3",
                    {.fileSize = 0xFFFFFFFF, .length = 0xFFFFFFFF, .year = 9999},
                    {{36, Hex({0xFF, 0xFF, 0xFF, 0xFF})},
                     {40, Hex({0xFF, 0xFF, 0xFF, 0xFF})},
                     {52, Hex({0x00, 0x00, 0x27, 0x0F})}}}),
    [](const testing::TestParamInfo<NumbersCase>& info) { return info.param.label; });
// clang-format on

}  // namespace
}  // namespace drumo
