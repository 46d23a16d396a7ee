// The POSIX directory search: our own name patterns, and what the attribute
// mask lets through (hidden means a leading ".") in real folders.
#include "platform/errors.h"
#include "platform/find.h"
#include "platform/posix/calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Tests the search at two levels. The first table calls MatchesPattern on plain strings, with no
// file system involved. The second builds the same small folder for every mask, runs FindFirst,
// FindNext and FindClose over it, and compares the sorted names with those expected.
struct PatternCase {
    std::string name;
    std::string pattern;
    bool matches;
};

// Quotes both strings so that an empty name stays visible. The table below has no naming function,
// so its tests are only numbered and this text tells which row failed.
void PrintTo(const PatternCase& c, std::ostream* out)
{
    *out << '"' << c.name << "\" ~ \"" << c.pattern << '"';
}

class Patterns : public testing::TestWithParam<PatternCase> {};

// A pattern must cover the whole name: "song.mp3.txt" fails "*.mp3". A "*" may stand for nothing,
// so ".mp3" passes, but "?" needs one character, so "ac" fails "a?c".
TEST_P(Patterns, MatchAsTheSearchDoes)
{
    // Name first, then pattern: both are strings, so swapped arguments would still compile.
    EXPECT_EQ(MatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Patterns,
    testing::Values(PatternCase{"song.mp3", "*.mp3", true},
                    PatternCase{"TRACK.MP3", "*.mp3", true},
                    PatternCase{"Song.Mp3", "*.mp3", true},
                    PatternCase{"SONG.M4A", "*.m4a", true},
                    PatternCase{".mp3", "*.mp3", true},
                    PatternCase{".hidden.mp3", "*.mp3", true},
                    PatternCase{"a.mp3.mp3", "*.mp3", true},
                    PatternCase{"\xcf\xe5\xf1\xed\xff.mp3", "*.mp3", true},
                    PatternCase{"song.mp3", "*.m4a", false},
                    PatternCase{"song.mp3x", "*.mp3", false},
                    PatternCase{"song.mp3.txt", "*.mp3", false},
                    PatternCase{"song.mp", "*.mp3", false},
                    PatternCase{"mp3", "*.mp3", false},
                    PatternCase{"songmp3", "*.mp3", false},
                    PatternCase{"song.mp4", "*.mp3", false},
                    PatternCase{"", "*.mp3", false},
                    PatternCase{"", "*", true},
                    PatternCase{"song.mp3", "*", true},
                    PatternCase{"song.mP3", "*.MP3", true},
                    PatternCase{"x.mp3", "*x.mp3", true},
                    PatternCase{"y.mp3", "*x.mp3", false},
                    PatternCase{"p3", "*.mp3", false},
                    // Only letters differ by case: bytes 0x20 apart that are
                    // no letters do not match.
                    PatternCase{"song\x0emp3", "*.mp3", false},
                    PatternCase{"song.mp\x13", "*.mp3", false},
                    PatternCase{"song.\x4d\x50\x13", "*.mp3", false},
                    // Tails with wildcards of their own.
                    PatternCase{"a.mp3", "*?.mp3", true},
                    PatternCase{".mp3", "*?.mp3", false},
                    PatternCase{"a.b.mp3", "*.*3", true},
                    PatternCase{"abc", "a?c", true},
                    PatternCase{"ac", "a?c", false},
                    PatternCase{"abc", "ABC", true},
                    PatternCase{"abcd", "abc", false},
                    // Only ASCII letters are folded: the bytes of other
                    // letters compare exactly.
                    PatternCase{"\xe0.mp3", "\xc0*", false}));
// clang-format on

struct MaskCase {
    const char* label;
    int mask;
    // Byte order puts ".dot.mp3" first, since "." is 0x2E and sorts before the letters.
    std::vector<std::string> found;  // sorted
};

void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << c.label;
}

class SearchMask : public testing::TestWithParam<MaskCase> {};

TEST_P(SearchMask, LetsThroughWhatTheMaskAsksFor)
{
    test::TempFolder temp;
    test::WriteFile(temp.path / "song.mp3");
    test::WriteFile(temp.path / ".dot.mp3");
    // Its name fits the pattern, so only the mask can keep the folder out.
    fs::create_directory(temp.path / "folder.mp3");
    // The target does not exist. The link is still expected under every mask, even 0, so an entry
    // must not be dropped because its target cannot be reached.
    fs::create_symlink("nowhere", temp.path / "link.mp3");
    // Fits no mask's expected list, because the name fails the pattern.
    test::WriteFile(temp.path / "other.wav");
    // The pattern below names no folder, so the search depends on the current one. Declared after
    // temp, this object is destroyed before it.
    test::CurrentFolder inside(temp.path);

    std::vector<std::string> found;
    TSearchRec rec;
    // Any nonzero status stops the loop, whether it means the end or an error.
    for (int status = FindFirst("*.mp3", GetParam().mask, rec); status == 0; status = FindNext(rec))
        found.push_back(rec.Name);
    FindClose(rec);
    // The system promises no order for directory entries, so the names are sorted before the
    // comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, GetParam().found);
}

// Each row takes bits away from the mask: without faHidden ".dot.mp3" goes, without faDirectory
// "folder.mp3" goes, and with 0 both go.
INSTANTIATE_TEST_SUITE_P(
    Masks, SearchMask,
    testing::Values(
        MaskCase{"AnyFile", faAnyFile, {".dot.mp3", "folder.mp3", "link.mp3", "song.mp3"}},
        MaskCase{"NoHidden", faAnyFile & ~faHidden, {"folder.mp3", "link.mp3", "song.mp3"}},
        MaskCase{"NoFolders", faAnyFile & ~faDirectory, {".dot.mp3", "link.mp3", "song.mp3"}},
        MaskCase{"Plain", 0, {"link.mp3", "song.mp3"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace drumo
