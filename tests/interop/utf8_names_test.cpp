// Names beyond ASCII give the same database on every system: a press in a
// card folder whose songs are named in Cyrillic, accented Latin, CJK, emoji,
// in letters that the Windows ANSI code page cannot hold and at the longest
// length a name can have. Each database file is compared whole with the one
// composed from the record tables for the UTF-8 names in the folder's own
// order; on Linux libgpod reads every title and location back as the name.
// On Windows the suite runs once per ANSI code page (1251 and 1252), told by
// DRUMO_ANSI_CODE_PAGE; on Linux once more in the whole locale that
// DRUMO_TEST_LOCALE names (ru_RU.UTF-8), where the bytes stay the same.
#include "itdb/image.h"
#include "output/press.h"
#include "scan/scan.h"
#include "tests/support/expected_image.h"
#include "tests/support/temp_folder.h"
#ifdef DRUMO_WITH_GPOD
#include "tests/support/gpod_reader.h"
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Texts as UTF-8 bytes, named for what they are.
constexpr char kPesnya[] = "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f";          // Песня
constexpr char kVeter[] = "\xd0\x92\xd0\xb5\xd1\x82\xd0\xb5\xd1\x80";           // Ветер
constexpr char kZvezda[] = "\xd0\x97\xd0\xb2\xd0\xb5\xd0\xb7\xd0\xb4\xd0\xb0";  // Звезда
constexpr char kCafe[] = "Caf\xc3\xa9";                                         // Café
constexpr char kUta[] = "\xe6\xad\x8c";                                         // 歌
constexpr char kOngaku[] = "\xe9\x9f\xb3\xe6\xa5\xbd";                          // 音楽
constexpr char kNorae[] = "\xeb\x85\xb8\xeb\x9e\x98";                           // 노래
constexpr char kGuitar[] = "\xf0\x9f\x8e\xb8";                                  // U+1F3B8
constexpr char kNotes[] = "\xf0\x9f\x8e\xb6";                                   // U+1F3B6
constexpr char kGreek[] =
    "\xce\xa4\xcf\x81\xce\xb1\xce\xb3\xce\xbf\xcf\x8d\xce\xb4\xce\xb9";  // Τραγούδι

std::string Repeat(std::string_view unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

struct NamesCase {
    const char* label;
    std::vector<std::string> names;  // UTF-8, created in this order; all songs
};

void PrintTo(const NamesCase& c, std::ostream* out)
{
    *out << c.label;
}

bool IsMpeg(const std::string& name)
{
    return name.ends_with(".mp3");
}

std::vector<NamesCase> Cases()
{
    std::vector<std::string> thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.push_back(std::string(kPesnya) + " " + std::to_string(i) +
                         (i % 3 ? ".mp3" : ".m4a"));
    // clang-format off
    return {
        // The two names that one code page turned into the same "?????.mp3".
        {"Cyrillic", {std::string(kPesnya) + ".mp3", std::string(kVeter) + ".mp3",
                      std::string(kZvezda) + ".m4a"}},
        // Best fit would make Café "Cafe", a name that does not exist.
        {"AccentedLatin", {std::string(kCafe) + ".mp3", "\xc3\x86r\xc3\xb8sk\xc3\xb8" "bing.m4a",
                           "Se\xc3\xb1or M\xc3\xbcller.mp3"}},
        {"Cjk", {std::string(kUta) + ".mp3", std::string(kOngaku) + ".m4a",
                 std::string(kNorae) + ".mp3"}},
        // Characters beyond the first 65536: two UTF-16 units, four bytes.
        {"Emoji", {std::string(kGuitar) + ".mp3", "Song " + std::string(kNotes) + ".m4a"}},
        // Neither code page 1251 nor 1252 holds these names.
        {"BeyondTheCodePage", {std::string(kVeter) + " " + kCafe + ".mp3",
                               std::string(kGreek) + ".m4a", std::string(kUta) + kGuitar + ".mp3"}},
        // 255 units, the longest name; and the longest that a folder on a
        // Linux file system (where Wine keeps its names too) holds in 255
        // bytes of UTF-8 for each width of character.
        {"Longest", {std::string(251, 'x') + ".mp3", Repeat("\xd1\x8f", 125) + ".m4a",
                     Repeat(kUta, 83) + "x.mp3", Repeat(kGuitar, 62) + "x.m4a"}},
        // More songs than the table takes: the first 25, MPEG names first.
        {"ThirtyOfThem", thirty},
    };
    // clang-format on
}

// The table the scan must fill: the folder's listing (UTF-8) cut down to the
// MPEG names, then the AAC names, 25 at most.
std::vector<std::string> ExpectedTable(const fs::path& card, const std::vector<std::string>& songs)
{
    std::vector<std::string> table;
    for (const bool mpeg : {true, false}) {
        for (const std::string& name : test::DirectoryOrder(card)) {
            const bool song = std::find(songs.begin(), songs.end(), name) != songs.end();
            if (song && IsMpeg(name) == mpeg && table.size() < 25)
                table.push_back(name);
        }
    }
    return table;
}

class Utf8Names : public testing::TestWithParam<NamesCase> {};

TEST_P(Utf8Names, DatabaseIsTheComposedOneForTheUtf8Names)
{
    const NamesCase& c = GetParam();
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    for (const std::string& name : c.names)
        test::WriteFile(card.path / test::NamePath(name), "not really music");
    const std::vector<std::string> table = ExpectedTable(card.path, c.names);
    ASSERT_EQ(table.size(), std::min<std::size_t>(c.names.size(), 25))
        << "a name was not created as written";

    {
        test::CurrentFolder inside(card.path);
        CreateDatabase();
    }

    const fs::path database = test::DatabaseFileIn(card.path);
    EXPECT_TRUE(test::SameBytes(test::ReadFile(database), test::ExpectedImage(table)));

#ifdef DRUMO_WITH_GPOD
    test::GpodDatabase read;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(database.string(), read, error)) << error;
    ASSERT_EQ(read.tracks.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(read.tracks[i].title, table[i]);
        EXPECT_EQ(read.tracks[i].location, ":" + table[i]);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Cards, Utf8Names, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

#ifdef DRUMO_WITH_GPOD
// The largest image: 25 names of 765 bytes, the longest that 255 UTF-16
// units give (no Linux folder holds them, so the image is built directly).
TEST(LongestNames, GpodReadsTheLargestImageBack)
{
    NameTable names;
    for (int k = 1; k <= 25; ++k)
        names.slots[names.count++] = Repeat(kUta, 253) + std::to_string(k + 10) + ".mp3";
    ASSERT_EQ(FileName(names, 1).size(), 765u);
    Image image;
    BuildImage(image, names, names.count);
    ASSERT_EQ(ImageLength(image), 60432u);
    test::TempFolder temp;
    const fs::path file = temp.path / "iTunesdb";
    const auto bytes = ImageBytes(image);
    test::WriteFile(file, std::string(bytes.begin(), bytes.end()));

    test::GpodDatabase read;
    std::string error;
    ASSERT_TRUE(test::ReadWithGpod(file.string(), read, error)) << error;
    ASSERT_EQ(read.tracks.size(), 25u);
    for (int k = 1; k <= 25; ++k) {
        SCOPED_TRACE("track " + std::to_string(k));
        EXPECT_EQ(read.tracks[k - 1].title, FileName(names, k));
        EXPECT_EQ(read.tracks[k - 1].location, ":" + FileName(names, k));
    }
    ASSERT_EQ(read.playlists.size(), 1u);
    EXPECT_EQ(read.playlists[0].memberIds.size(), 25u);
}
#endif

#ifndef _WIN32
// Every category of the locale that the run names, taken before any test
// runs, as a program that took the whole locale would.
const char* const takenLocale =
    std::getenv("DRUMO_TEST_LOCALE") ? std::setlocale(LC_ALL, "") : nullptr;

// The run is in the locale it was meant for: one that fell back to "C"
// would test nothing.
TEST(Locale, IsTheOneTheRunAskedFor)
{
    const char* wanted = std::getenv("DRUMO_TEST_LOCALE");
    if (wanted == nullptr)
        GTEST_SKIP() << "run without DRUMO_TEST_LOCALE";
    ASSERT_NE(takenLocale, nullptr) << "the locale cannot be set";
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), wanted);
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), wanted);
}
#endif

#ifdef _WIN32
// The suite runs under the code page it was meant for: a system that fell
// back to another would test the wrong thing.
TEST(AnsiCodePage, IsTheOneTheRunAskedFor)
{
    const char* wanted = std::getenv("DRUMO_ANSI_CODE_PAGE");
    if (wanted == nullptr)
        GTEST_SKIP() << "run without DRUMO_ANSI_CODE_PAGE";
    EXPECT_EQ(std::to_string(GetACP()), wanted);
}

// The names of BeyondTheCodePage are beyond the code page indeed: each
// has a character that it holds only as a stand-in.
TEST(AnsiCodePage, CannotHoldTheNamesBeyondIt)
{
    for (const NamesCase& c : Cases()) {
        if (std::string_view(c.label) != "BeyondTheCodePage")
            continue;
        for (const std::string& name : c.names) {
            const std::wstring wide = test::NamePath(name).wstring();
            BOOL usedDefault = FALSE;
            char ansi[1024];
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
                                static_cast<int>(wide.size()), ansi, sizeof ansi, nullptr,
                                &usedDefault);
            EXPECT_TRUE(usedDefault) << "code page " << GetACP() << " holds a name of the case";
        }
    }
}
#endif

}  // namespace
}  // namespace drumo
