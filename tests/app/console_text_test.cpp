// How the command line shows names: which bytes are UTF-8, the mark of a
// name that is not, a name's control characters escaped, and text written
// to a file.
#include "app/console_text.h"
#include "tests/support/temp_folder.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace drumo {
namespace {

// Checks how names are judged, marked and escaped for the listing, and how text reaches a file,
// mostly from tables of byte strings. One table pairs bytes with the expected verdict; its test
// feeds them to IsUtf8 and, where no tab or newline is present, to ListedName as well. The other
// table gives the exact listed form of names that may hold control characters. The last test sends
// text through WriteText between two plain stdio writes and compares the whole file.
struct Utf8Case {
    // Doubles as the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    std::string bytes;
    bool utf8;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case; without it a failure would dump the struct's raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* out)
{
    *out << c.label;
}

class Utf8Bytes : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Bytes, AreWellFormedOrNot)
{
    EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().utf8);
    // ListedName escapes tabs and newlines, so ControlBytes would not come back unchanged; the
    // second table covers such names.
    if (GetParam().bytes.find_first_of("\t\n") == std::string::npos) {
        EXPECT_EQ(ListedName(GetParam().bytes),
                  GetParam().utf8 ? GetParam().bytes : GetParam().bytes + " (not UTF-8)");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Bytes,
    testing::Values(
        Utf8Case{"Empty", "", true},
        Utf8Case{"Ascii", "song.mp3", true},
        Utf8Case{"ControlBytes", "tab\there\n.mp3", true},
        Utf8Case{"TwoBytes", "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3", true},  // Песня
        Utf8Case{"ThreeBytes", "\xe6\xad\x8c.m4a", true},                             // 歌
        Utf8Case{"FourBytes", "\xf0\x9f\x8e\xb8.mp3", true},                          // U+1F3B8
        Utf8Case{"Smallest", "\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80", true},  // U+80, U+800, U+10000
        Utf8Case{"Largest", "\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf", true},   // U+7FF, U+FFFF, U+10FFFF
        Utf8Case{"AroundTheSurrogates", "\xed\x9f\xbf\xee\x80\x80", true},  // U+D7FF, U+E000
        Utf8Case{"Latin1", "caf\xe9.mp3", false},
        Utf8Case{"Windows1251", "\xcf\xe5\xf1\xed\xff.mp3", false},
        Utf8Case{"LoneContinuation", "\x80.mp3", false},
        Utf8Case{"CutShortAtTheEnd", "song\xd0", false},
        Utf8Case{"CutShortBeforeAscii", "\xe6\xad.mp3", false},
        Utf8Case{"OverlongTwoBytes", "\xc0\xaf", false},
        Utf8Case{"OverlongC1", "\xc1\xbf", false},
        Utf8Case{"OverlongThreeBytes", "\xe0\x9f\xbf", false},
        Utf8Case{"OverlongFourBytes", "\xf0\x8f\xbf\xbf", false},
        Utf8Case{"Surrogate", "\xed\xa0\x80.mp3", false},
        Utf8Case{"BeyondU10FFFF", "\xf4\x90\x80\x80", false},
        Utf8Case{"LeadF5", "\xf5\x80\x80\x80", false},
        Utf8Case{"ByteFF", "\xff\xfe", false}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// Each line of the listing is one name: a name's control characters are
// escaped, every other byte kept.
struct ListedCase {
    const char* label;
    std::string name;
    std::string listed;
};

void PrintTo(const ListedCase& c, std::ostream* out)
{
    *out << c.label;
}

class ListedNames : public testing::TestWithParam<ListedCase> {};

TEST_P(ListedNames, HoldOneLineEach)
{
    EXPECT_EQ(ListedName(GetParam().name), GetParam().listed);
}

// NotUtf8AndANewline combines both rules: the byte 0xe9 stays as it is, the newline becomes a
// backslash and an n, and the mark comes last.
INSTANTIATE_TEST_SUITE_P(
    Table, ListedNames,
    testing::Values(
        ListedCase{"Plain", "song.mp3", "song.mp3"},
        ListedCase{"Newline", "two\nlines.mp3", "two\\nlines.mp3"},
        ListedCase{"Tab", "tab\there.mp3", "tab\\there.mp3"},
        ListedCase{"CarriageReturn", "back\r.mp3", "back\\r.mp3"},
        ListedCase{"OtherControls", std::string("\x01\x1b[0m\x7f.mp3"), "\\x01\\x1b[0m\\x7f.mp3"},
        ListedCase{"BackslashKept", "a\\b.mp3", "a\\b.mp3"},
        ListedCase{"Utf8Kept", "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3",
                   "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3"},
        ListedCase{"NotUtf8AndANewline", "caf\xe9\n.mp3", "caf\xe9\\n.mp3 (not UTF-8)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Holds two-, three- and four-byte sequences, so a conversion on the way to the file would show.
constexpr char kName[] =
    "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f \xe6\xad\x8c \xf0\x9f\x8e\xb8.mp3";

// Written to a file (standard output redirected), text keeps its bytes.
TEST(WriteText, GivesAFileTheBytes)
{
    test::TempFolder temp;
    const auto file = temp.path / "out";
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // The stdio writes on both sides of WriteText check that its text keeps its place among
    // buffered output.
    std::fputs("1\tMPEG\t", out);
    WriteText(out, kName);
    std::fputs(" and after", out);
    // Closing flushes the buffer; read any earlier, the file could lack its end.
    std::fclose(out);
    const auto bytes = test::ReadFile(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              std::string("1\tMPEG\t") + kName + " and after");
}

}  // namespace
}  // namespace drumo
