// The messages between the press and the tag reader: the bytes of each kind
// as the format lays them out, written by hand here, and a table of
// malformed messages that every decoder refuses.
#include "tags/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace drumo {
namespace {

using namespace std::string_literals;

// The encoders are held to bytes written by hand, then to their own decoders, and last the framing
// and the decoders meet cut, oversized and malformed input. An encoder returns a whole message, a
// four-byte big-endian length and then the body, while the decoders take the body alone. This
// helper joins the two: it has NextTagMessage strip the length, checks that the message is used up
// to its last byte, and returns a copy, because the view it was given owns no bytes.
std::string Body(const std::string& message)
{
    std::string_view body;
    std::size_t used = 0;
    EXPECT_EQ(NextTagMessage(message, body, used), TagFrame::Complete);
    EXPECT_EQ(used, message.size());
    return std::string(body);
}

// The expected strings carry the s suffix because they hold NUL bytes, at which a plain C string
// would end.
TEST(TagProtocol, MessagesAreLaidOutAsTheFormatSays)
{
    // A body is one kind byte and then fields, each an id byte, a two-byte big-endian length and
    // the value. Here that is 'H', id 1, length 4 and the version in four bytes: 1 + 1 + 2 + 4 =
    // 8, the length at the front.
    EXPECT_EQ(EncodeHello(1), "\0\0\0\x08H\x01\0\x04\0\0\0\x01"s);
    // The literal is split before "a.mp3" because 'a' is a hexadecimal digit and would otherwise
    // be taken into the escape \x05. The body is 1 for 'R', 3 + 5 for the name and 3 + 1 for the
    // file kind, 13 bytes or 0x0D.
    EXPECT_EQ(EncodeRead("a.mp3", TFileKind::MPEG), "\0\0\0\x0DR\x02\0\x05"
                                                    "a.mp3\x03\0\x01\0"s);
    EXPECT_EQ(EncodeRead("b.m4a", TFileKind::AAC), "\0\0\0\x0DR\x02\0\x05"
                                                   "b.m4a\x03\0\x01\x01"s);
    // Empty texts are left out.
    EXPECT_EQ(EncodeTexts({}), "\0\0\0\x01T"s);
    // Title and genre keep their own ids, 0x10 and 0x13, when the two texts between them are left
    // out, so a decoder goes by the id and not by position. The length is 1 + (3 + 3) + (3 + 4) =
    // 14.
    EXPECT_EQ(EncodeTexts({.texts = {"Ace", "", "", "Rock"}, .failure = "", .numbers = {}}),
              "\0\0\0\x0ET\x10\0\x03"
              "Ace\x13\0\x04Rock"s);
    // The failure travels as one more text field, id 0x14, after the four texts: 14 characters, so
    // 1 + 3 + 14 = 18, or 0x12.
    EXPECT_EQ(EncodeTexts({.texts = {}, .failure = "std::bad_alloc", .numbers = {}}),
              "\0\0\0\x12T\x14\0\x0Estd::bad_alloc"s);
    // Numbers after the texts, each 4 bytes with its id from 32 (the size)
    // to 40 (the discs), a 0 left out.
    EXPECT_EQ(EncodeTexts({.texts = {},
                           .failure = "",
                           .numbers = {.fileSize = 0x01020304,
                                       .length = 0,
                                       .trackNumber = 3,
                                       .trackCount = 12,
                                       .year = 1988,
                                       .bitRate = 320,
                                       .sampleRate = 44100,
                                       .discNumber = 1,
                                       .discCount = 2}}),
              "\0\0\0\x39T"
              "\x20\0\x04\x01\x02\x03\x04"
              "\x22\0\x04\0\0\0\x03"
              "\x23\0\x04\0\0\0\x0C"
              "\x24\0\x04\0\0\x07\xC4"
              "\x25\0\x04\0\0\x01\x40"
              "\x26\0\x04\0\0\xAC\x44"
              "\x27\0\x04\0\0\0\x01"
              "\x28\0\x04\0\0\0\x02"s);
}

TEST(TagProtocol, WhatIsEncodedDecodesAsItWas)
{
    // The outputs start at values other than the ones sent (0 against 7, and MPEG against AAC
    // below), so a decoder that returned true without writing them would be caught.
    std::uint32_t version = 0;
    ASSERT_TRUE(DecodeHello(Body(EncodeHello(7)), version));
    EXPECT_EQ(version, 7u);

    std::string name;
    TFileKind kind = TFileKind::MPEG;
    ASSERT_TRUE(DecodeRead(Body(EncodeRead("Песня.m4a", TFileKind::AAC)), name, kind));
    EXPECT_EQ(name, "Песня.m4a");
    EXPECT_EQ(kind, TFileKind::AAC);

    // 255 bytes is the longest text accepted; the row TextsTitleTooLong below refuses 256.
    const TagAnswer answer{{"Группа крови", "Кино", std::string(255, 'a'), "Rock"}, "", {}};
    TagAnswer decoded;
    ASSERT_TRUE(DecodeTexts(Body(EncodeTexts(answer)), decoded));
    EXPECT_EQ(decoded, answer);

    // Every number at the top of its range.
    const TagAnswer numbers{{},
                            "",
                            {.fileSize = 0xFFFFFFFF,
                             .length = 0xFFFFFFFF,
                             .trackNumber = MaxTagOrdinal,
                             .trackCount = MaxTagOrdinal,
                             .year = MaxTagYear,
                             .bitRate = MaxTagBitRate,
                             .sampleRate = MaxTagSampleRate,
                             .discNumber = MaxTagOrdinal,
                             .discCount = MaxTagOrdinal}};
    // The variable still holds the texts of the answer before. Equality with an answer that has
    // none requires DecodeTexts to replace the whole value, not just the fields present in the
    // message.
    ASSERT_TRUE(DecodeTexts(Body(EncodeTexts(numbers)), decoded));
    EXPECT_EQ(decoded, numbers);
}

TEST(TagProtocol, ANumberOutOfItsRangeIsNotSent)
{
    // Each number is judged by itself: the track count of 12 stays although the track number
    // beside it is dropped. Size and length may fill all 32 bits, and the others here that go are
    // one past their limit, save the disc count, which is far past it.
    const TrackNumbers within = WithinTagRanges({.fileSize = 0xFFFFFFFF,
                                                 .length = 0xFFFFFFFF,
                                                 .trackNumber = MaxTagOrdinal + 1,
                                                 .trackCount = 12,
                                                 .year = 10000,
                                                 .bitRate = MaxTagBitRate + 1,
                                                 .sampleRate = MaxTagSampleRate + 1,
                                                 .discNumber = 1,
                                                 .discCount = 0x80000000});
    // The members not named take their defaults, which EncodeTexts leaves out of a message.
    EXPECT_EQ(within, (TrackNumbers{.fileSize = 0xFFFFFFFF,
                                    .length = 0xFFFFFFFF,
                                    .trackCount = 12,
                                    .discNumber = 1}));
}

TEST(TagProtocol, AMessageIsTakenWhenItIsWhole)
{
    // Two messages back to back, as a stream may deliver them: the first takes 4 + 8 = 12 bytes,
    // the second starts at offset 12.
    const std::string two =
        EncodeHello(1) + EncodeTexts({.texts = {"x", "", "", ""}, .failure = "", .numbers = {}});
    std::string_view body;
    std::size_t used = 0;
    // The cuts at 0 to 3 fall inside the length itself, those at 4 to 11 inside the body. Both
    // must ask for more bytes rather than report an error.
    for (std::size_t cut = 0; cut < 12; ++cut)
        EXPECT_EQ(NextTagMessage(std::string_view(two).substr(0, cut), body, used),
                  TagFrame::Incomplete)
            << cut;
    // Bytes after the first message do not disturb it; the count in used tells the caller where
    // the next one begins.
    ASSERT_EQ(NextTagMessage(two, body, used), TagFrame::Complete);
    EXPECT_EQ(used, 12u);
    EXPECT_EQ(body, "H\x01\0\x04\0\0\0\x01"s);
    ASSERT_EQ(NextTagMessage(std::string_view(two).substr(used), body, used), TagFrame::Complete);
    EXPECT_EQ(body, "T\x10\0\x01x"s);

    // A body of length 0 lacks even its kind byte. This and the checks below give the four length
    // bytes alone, so a bad length is refused at once, without waiting for a body: 0x2001 is over
    // the limit, while 0x2000 is allowed and merely unfinished.
    EXPECT_EQ(NextTagMessage("\0\0\0\0"s, body, used), TagFrame::Malformed);
    EXPECT_EQ(NextTagMessage("\0\0\x20\x01"s, body, used), TagFrame::Malformed);  // 8193
    EXPECT_EQ(NextTagMessage("\xFF\xFF\xFF\xFF"s, body, used), TagFrame::Malformed);
    EXPECT_EQ(NextTagMessage("\0\0\x20\0"s, body, used), TagFrame::Incomplete);  // 8192
}

// One row of the table: a body without its length prefix, since the decoders are called on it
// directly. The label becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct Malformed {
    const char* label;
    std::string body;
};

class TagProtocolRefuses : public testing::TestWithParam<Malformed> {};

TEST_P(TagProtocolRefuses, TheMalformedBody)
{
    // Valid as no kind: each decoder refuses it, and leaves its outputs.
    const std::string& body = GetParam().body;
    // Starting values that no row carries, so that a write by a decoder that then refuses the body
    // would show.
    std::uint32_t version = 5;
    std::string name = "kept";
    TFileKind kind = TFileKind::AAC;
    TagAnswer answer{{"kept", "", "", ""}, "", {}};
    EXPECT_FALSE(DecodeHello(body, version));
    EXPECT_FALSE(DecodeRead(body, name, kind));
    EXPECT_FALSE(DecodeTexts(body, answer));
    // HelloVersionTwice holds a good version 1 before the repeated field, so the 5 survives only
    // if nothing is stored until the whole body has passed.
    EXPECT_EQ(version, 5u);
    // The same for texts: TextsTitleTwice reads a valid title "x" before it fails.
    EXPECT_EQ(answer.texts.title, "kept");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bodies, TagProtocolRefuses,
    testing::Values(
        Malformed{"Empty", ""s},
        Malformed{"UnknownKind", "X"s},
        Malformed{"HelloWithoutVersion", "H"s},
        Malformed{"HelloVersionShort", "H\x01\0\x03\0\0\x01"s},
        Malformed{"HelloVersionLong", "H\x01\0\x05\0\0\0\0\x01"s},
        Malformed{"HelloVersionTwice", "H\x01\0\x04\0\0\0\x01\x01\0\x04\0\0\0\x01"s},
        Malformed{"HelloUnknownField", "H\x01\0\x04\0\0\0\x01\x09\0\0"s},
        Malformed{"HelloFieldCutInItsHeader", "H\x01\0"s},
        Malformed{"HelloFieldCutInItsValue", "H\x01\0\x04\0\0"s},
        Malformed{"ReadWithoutKind", "R\x02\0\x05" "a.mp3"s},
        Malformed{"ReadWithoutName", "R\x03\0\x01\0"s},
        Malformed{"ReadEmptyName", "R\x02\0\0\x03\0\x01\0"s},
        Malformed{"ReadNameWithNul", "R\x02\0\x03" "a\0b\x03\0\x01\0"s},
        Malformed{"ReadKindTwo", "R\x02\0\x01" "a\x03\0\x01\x02"s},
        Malformed{"ReadKindTwoBytes", "R\x02\0\x01" "a\x03\0\x02\0\0"s},
        Malformed{"ReadNameTooLong", "R\x02\x10\x01"s + std::string(4097, 'a') + "\x03\0\x01\0"s},
        Malformed{"TextsUnknownField", "T\x15\0\x01x"s},
        Malformed{"TextsTitleTwice", "T\x10\0\x01x\x10\0\x01y"s},
        Malformed{"TextsTitleTooLong", "T\x10\x01\0"s + std::string(256, 'a')},
        Malformed{"TextsNotUtf8", "T\x11\0\x02\xC3\x28"s},
        Malformed{"TextsControlCharacter", "T\x12\0\x03" "a\x01" "b"s},
        Malformed{"TextsNotTrimmed", "T\x13\0\x02" "a "s},
        Malformed{"TextsNul", "T\x10\0\x03" "a\0b"s},
        Malformed{"TextsFailureNotClean", "T\x14\0\x02\n\n"s},
        Malformed{"TextsFieldCut", "T\x10\0\x09short"s},
        Malformed{"TextsUnknownNumber", "T\x29\0\x04\0\0\0\x01"s},
        Malformed{"TextsNumberZero", "T\x21\0\x04\0\0\0\0"s},
        Malformed{"TextsNumberShort", "T\x21\0\x03\0\0\x01"s},
        Malformed{"TextsNumberLong", "T\x20\0\x05\0\0\0\0\x01"s},
        Malformed{"TextsNumberTwice", "T\x22\0\x04\0\0\0\x01\x22\0\x04\0\0\0\x02"s},
        Malformed{"TextsTrackOutOfRange", "T\x22\0\x04\0\0\x27\x10"s},   // 10000
        Malformed{"TextsYearOutOfRange", "T\x24\0\x04\0\0\x27\x10"s},
        Malformed{"TextsDiscsOutOfRange", "T\x28\0\x04\xFF\xFF\xFF\xFF"s},
        Malformed{"TextsBitRateOutOfRange", "T\x25\0\x04\0\x01\x86\xA1"s},  // 100001
        Malformed{"TextsRateOutOfRange", "T\x26\0\x04\0\x0F\x42\x41"s}),   // 1000001
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.label; });
// clang-format on

}  // namespace
}  // namespace drumo
