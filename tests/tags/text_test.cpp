// 8-bit tag text read in the right code page, and tag text cleaned to what
// the database takes.
#include "tags/text.h"

#include <gtest/gtest.h>

#include <string>

namespace drumo {
namespace {

// Two table-driven suites check the text functions by themselves, with no files: DecodeEightBit
// turns 8-bit bytes into UTF-8 under a charset, and CleanTagText trims, cuts or empties UTF-8
// text. Each row is a label, an input and the exact bytes expected, and the label names the test.
// Beside the tables, single tests check properties that rows show badly: one character for each
// byte, and a cleaning that changes nothing the second time. The charset names are checked here
// too.
struct DecodeCase {
    const char* label;
    std::string bytes;
    TagCharset charset;
    std::string utf8;
};

void PrintTo(const DecodeCase& c, std::ostream* out)
{
    *out << c.label;
}

class EightBitText : public testing::TestWithParam<DecodeCase> {};

TEST_P(EightBitText, ReadsAsExpected)
{
    EXPECT_EQ(DecodeEightBit(GetParam().bytes, GetParam().charset), GetParam().utf8);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, EightBitText,
    testing::Values(
        // Western names in Latin-1 stay Western: their accented letters stand
        // alone or between ASCII letters.
        DecodeCase{"Motorhead", "Mot\xF6rhead", TagCharset::Auto, "Motörhead"},
        DecodeCase{"SigurRos", "Sigur R\xF3s", TagCharset::Auto, "Sigur Rós"},
        DecodeCase{"AgaetisByrjun", "\xC1g\xE6tis byrjun", TagCharset::Auto, "Ágætis byrjun"},
        DecodeCase{"CancaoDoMar", "Can\xE7\xE3o do mar", TagCharset::Auto, "Canção do mar"},
        DecodeCase{"Ascii", "Hello, World", TagCharset::Auto, "Hello, World"},
        // Russian in code page 1251, as old tags hold it in Latin-1 fields.
        DecodeCase{"GruppaKrovi", "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8",
                   TagCharset::Auto, "Группа крови"},
        DecodeCase{"TwoLetters", "\xD2\xFB", TagCharset::Auto, "Ты"},
        DecodeCase{"YoInAWord", "\xB8\xEB\xEA\xE0", TagCharset::Auto, "ёлка"},
        DecodeCase{"WithDigitsAndLatin", "\xC1\xE8-2 feat. DJ", TagCharset::Auto,
                   "Би-2 feat. DJ"},
        DecodeCase{"MixedWithEnglish", "The \xCA\xE8\xED\xEE Band", TagCharset::Auto,
                   "The Кино Band"},
        // One letter alone is no run: it cannot be told from Latin-1.
        DecodeCase{"OneLetterIsLatin1", "\xDF", TagCharset::Auto, "ß"},
        // Valid UTF-8 beyond ASCII is taken as it is.
        DecodeCase{"Utf8InA8BitField", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F",
                   TagCharset::Auto, "Песня"},
        // Forced readings, no guess.
        DecodeCase{"ForcedCp1251", "Mot\xF6rhead", TagCharset::Cp1251, "Motцrhead"},
        DecodeCase{"ForcedLatin1", "\xCA\xE8\xED\xEE", TagCharset::Latin1, "Êèíî"},
        DecodeCase{"ForcedLatin1KeepsUtf8Bytes", "\xD0\x9F", TagCharset::Latin1, "ÐŸ"},
        DecodeCase{"Cp1251Punctuation", "\x85\x96\xB9\x88", TagCharset::Cp1251, "…–№€"},
        // The Western reading takes 80-9F as Windows-1252 does: punctuation
        // and letters, never control characters; the five bytes it leaves
        // unassigned stay the control characters of their value.
        DecodeCase{"DontStopMeNow", "Don\x92t Stop Me Now", TagCharset::Auto, "Don’t Stop Me Now"},
        DecodeCase{"ForcedLatin1DontStopMeNow", "Don\x92t Stop Me Now", TagCharset::Latin1,
                   "Don’t Stop Me Now"},
        DecodeCase{"WesternPunctuation", "\x93Quoted\x94 \x96 \x97 \x85 \x80 \x99 \x91\x82\x84\x8B\x9B",
                   TagCharset::Auto, "“Quoted” – — … € ™ ‘‚„‹›"},
        DecodeCase{"AccentsAndADash", "Mot\xF6rhead \x96 Ace of Spades", TagCharset::Auto,
                   "Motörhead – Ace of Spades"},
        DecodeCase{"Cp1252Letters", "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83\x88\x98\x86\x87\x89\x95",
                   TagCharset::Latin1, "ŠŒŽšœžŸƒˆ˜†‡‰•"},
        DecodeCase{"Cp1252Unassigned", "\x81\x8D\x8F\x90\x9D", TagCharset::Latin1,
                   "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        DecodeCase{"ForcedCp1251KeepsItsOwn", "\x80\x8A\x92", TagCharset::Cp1251, "ЂЉ’"},
        // UTF-8 cut in the middle of its last character, as a field of 30
        // bytes holds it: the whole characters. Only a possible start of a
        // character counts as cut, and only after text beyond ASCII.
        DecodeCase{"CutTwoByteCharacter", "Звезда по имени \xD0", TagCharset::Auto,
                   "Звезда по имени "},
        DecodeCase{"CutThreeByteCharacter", "Caf\xC3\xA9 \xE2\x80", TagCharset::Auto, "Café "},
        DecodeCase{"CutFourByteCharacter", "\xF0\x9F\x8E\xB8 \xF0\x9F\x8E", TagCharset::Auto,
                   "\xF0\x9F\x8E\xB8 "},
        DecodeCase{"CutAfterAsciiIsEightBit", "Don\xE2\x80", TagCharset::Auto, "Donâ€"},
        DecodeCase{"ImpossibleCutIsEightBit", "\xD0\x9F\xD0\xB5\xE0\x80", TagCharset::Auto,
                   "ÐŸÐµà€"},
        DecodeCase{"BrokenInsideIsEightBit", "\xD0\x9F\xD0x", TagCharset::Auto, "ÐŸÐx"},
        DecodeCase{"ForcedLatin1ReadsACutCharacterAsBytes", "\xD0\x9F\xD0", TagCharset::Latin1,
                   "ÐŸÐ"},
        // The text ends at the first NUL.
        DecodeCase{"UpToNul", std::string("Song\0junk\xF6", 10), TagCharset::Auto, "Song"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST(EightBitText, EveryByteIsOneCharacterInTheForcedReadings)
{
    std::string bytes;
    // Starts at 1 because a NUL would end the text. The counter is an int, since an unsigned char
    // could never reach 256 and the loop would not end.
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    for (const TagCharset charset : {TagCharset::Latin1, TagCharset::Cp1251}) {
        const std::string utf8 = DecodeEightBit(bytes, charset);
        std::size_t characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
        // characters: ö is \xC3\xB6 and adds one.
        for (const char c : utf8)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // Holds for 0x98 as well, which code page 1251 leaves unassigned: it too must give one
        // character and not vanish.
        EXPECT_EQ(characters, 255u);
    }
}

// Names match exactly, capitals included. An unknown or empty name gives nullopt and does not fall
// back to Auto, so the caller can tell a wrong name from a chosen one.
TEST(TagCharsetNames, AreTheCommandLinesThree)
{
    EXPECT_EQ(TagCharsetNamed("auto"), TagCharset::Auto);
    EXPECT_EQ(TagCharsetNamed("latin1"), TagCharset::Latin1);
    EXPECT_EQ(TagCharsetNamed("cp1251"), TagCharset::Cp1251);
    EXPECT_EQ(TagCharsetNamed("CP1251"), std::nullopt);
    EXPECT_EQ(TagCharsetNamed("koi8-r"), std::nullopt);
    EXPECT_EQ(TagCharsetNamed(""), std::nullopt);
}

struct CleanCase {
    const char* label;
    std::string text;
    std::string cleaned;
};

void PrintTo(const CleanCase& c, std::ostream* out)
{
    *out << c.label;
}

class Cleaning : public testing::TestWithParam<CleanCase> {};

TEST_P(Cleaning, GivesTheTextTheDatabaseTakes)
{
    EXPECT_EQ(CleanTagText(GetParam().text), GetParam().cleaned);
}

// 300 two-byte letters: 600 bytes.
std::string Zhe600()
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "ж";
    return text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Cleaning,
    testing::Values(
        CleanCase{"Plain", "Кино", "Кино"},
        CleanCase{"Empty", "", ""},
        CleanCase{"LeadingBom", "\xEF\xBB\xBFTitle", "Title"},
        CleanCase{"BomInsideStays", "A\xEF\xBB\xBF" "B", "A\xEF\xBB\xBF" "B"},
        CleanCase{"ControlsBecomeSpaces", "Tab\there\x01now\x7F" "and\xC2\x85" "C1",
                  "Tab here now and C1"},
        CleanCase{"SpacesTrimmed", " \t\xC2\xA0 Title \xE3\x80\x80\xC2\xA0\r\n", "Title"},
        CleanCase{"InnerSpacesKept", "A  \xC2\xA0 B", "A  \xC2\xA0 B"},
        CleanCase{"OnlySpaces", " \xC2\xA0\t ", ""},
        CleanCase{"UpToNul", std::string("Before\0After", 12), "Before"},
        CleanCase{"InvalidUtf8", "Bad \xF6 byte", ""},
        CleanCase{"Overlong", "\xC0\xAF", ""},
        CleanCase{"EncodedSurrogate", "\xED\xA0\x80", ""},
        CleanCase{"AboveUnicode", "\xF4\x90\x80\x80", ""},
        CleanCase{"CutSequence", "End\xD0", ""},
        CleanCase{"FourByteCharacter", "\xF0\x9F\x8E\xB8 Guitar", "\xF0\x9F\x8E\xB8 Guitar"},
        CleanCase{"LongAsciiCutAt255", std::string(600, 'x'), std::string(255, 'x')},
        // 127 letters are 254 bytes; the 128th would pass 255.
        CleanCase{"LongCutAtACharacter", Zhe600(), Zhe600().substr(0, 254)},
        CleanCase{"NoSpaceLeftAtTheCut", std::string(254, 'x') + " " + std::string(10, 'y'),
                  std::string(254, 'x')}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST(Cleaning, IsTheSameAppliedTwice)
{
    for (const std::string& text :
         {std::string(" \xEF\xBB\xBFx\t"), Zhe600(), std::string("a\x01")}) {
        const std::string once = CleanTagText(text);
        EXPECT_EQ(CleanTagText(once), once);
    }
}

}  // namespace
}  // namespace drumo
