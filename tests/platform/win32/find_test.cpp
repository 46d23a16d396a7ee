// The Win32 directory search in real folders: the system matches the
// pattern (letter case ignored, short 8.3 names included), the attributes
// are the system's, the mask filters hidden and system files and folders,
// and every name comes as UTF-8 whatever the code page.
#include "platform/errors.h"
#include "platform/find.h"
#include "platform/win32/calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Name and Attr of each entry found, sorted; the archive bit, which file
// systems set as they please, left out.
using Found = std::vector<std::pair<std::string, int>>;

Found Search(const char* pattern, int mask)
{
    Found found;
    TSearchRec rec;
    int status = FindFirst(pattern, mask, rec);
    for (; status == 0; status = FindNext(rec))
        found.emplace_back(rec.Name, rec.Attr & ~faArchive);
    FindClose(rec);
    EXPECT_EQ(status, ioNoMoreFiles);
    std::sort(found.begin(), found.end());
    return found;
}

// A folder of entries with one attribute each, all matching "*.mp3".
class Attributes : public testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, attributes] : kEntries) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                ASSERT_TRUE(CreateDirectoryA(name, nullptr));
            } else {
                test::WriteFile(temp_.path / name);
                ASSERT_TRUE(SetFileAttributesA(name, attributes));
            }
        }
    }

    void TearDown() override
    {
        for (const auto& [name, attributes] : kEntries) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                SetFileAttributesA(name, FILE_ATTRIBUTE_NORMAL);
        }
    }

    // clang-format off
    static constexpr std::pair<const char*, DWORD> kEntries[] = {
        {"plain.mp3", FILE_ATTRIBUTE_ARCHIVE},
        {"readonly.mp3", FILE_ATTRIBUTE_READONLY},
        {"hidden.mp3", FILE_ATTRIBUTE_HIDDEN},
        {"system.mp3", FILE_ATTRIBUTE_SYSTEM},
        {"folder.mp3", FILE_ATTRIBUTE_DIRECTORY},
    };
    // clang-format on

    test::TempFolder temp_;
    test::CurrentFolder inside_{temp_.path};
};

TEST_F(Attributes, MaskOfEveryAttributeFiltersNothing)
{
    EXPECT_EQ(Search("*.mp3", faAnyFile), (Found{{"folder.mp3", faDirectory},
                                                 {"hidden.mp3", faHidden},
                                                 {"plain.mp3", 0},
                                                 {"readonly.mp3", faReadOnly},
                                                 {"system.mp3", faSysFile}}));
}

TEST_F(Attributes, AnAttributeMissingFromTheMaskKeepsItsEntriesOut)
{
    const auto names = [](const Found& found) {
        std::vector<std::string> names;
        for (const auto& entry : found)
            names.push_back(entry.first);
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Search("*.mp3", faAnyFile & ~faHidden)),
              (Names{"folder.mp3", "plain.mp3", "readonly.mp3", "system.mp3"}));
    EXPECT_EQ(names(Search("*.mp3", faAnyFile & ~faSysFile)),
              (Names{"folder.mp3", "hidden.mp3", "plain.mp3", "readonly.mp3"}));
    EXPECT_EQ(names(Search("*.mp3", faAnyFile & ~faDirectory)),
              (Names{"hidden.mp3", "plain.mp3", "readonly.mp3", "system.mp3"}));
    // Read-only and archive entries are never kept out.
    EXPECT_EQ(names(Search("*.mp3", 0)), (Names{"plain.mp3", "readonly.mp3"}));
}

TEST(SystemMatching, IgnoresLetterCase)
{
    test::TempFolder temp;
    for (const char* name : {"TRACK.MP3", "Mixed.Mp3", "low.mp3", "other.m4a"})
        test::WriteFile(temp.path / name);
    test::CurrentFolder inside(temp.path);

    EXPECT_EQ(Search("*.mp3", faAnyFile),
              (Found{{"Mixed.Mp3", 0}, {"TRACK.MP3", 0}, {"low.mp3", 0}}));
}

// A long name whose short 8.3 name matches is delivered, with its long name.
TEST(SystemMatching, ShortNamesMatchAndTheLongNameIsDelivered)
{
    test::TempFolder temp;
    test::WriteFile(temp.path / "x.mp3x");
    test::CurrentFolder inside(temp.path);
    char shortName[MAX_PATH];
    const DWORD length = GetShortPathNameA("x.mp3x", shortName, sizeof shortName);
    const std::string shortened(shortName, length);
    if (length == 0 || shortened.size() < 4 ||
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, shortened.c_str() + shortened.size() - 4,
                       4, ".mp3", 4) != CSTR_EQUAL)
        GTEST_SKIP() << "the file system gave x.mp3x no short name ending in .MP3";

    EXPECT_EQ(Search("*.mp3", faAnyFile), (Found{{"x.mp3x", 0}}));
}

// Names beyond ASCII come as their UTF-8 bytes, whatever the ANSI code page
// holds; the folder written before the pattern is UTF-8 as well.
TEST(WideNames, ComeAsUtf8)
{
    test::TempFolder temp;
    const std::string folder = "\xd0\x9c\xd1\x83\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb0";  // Музыка
    const std::vector<std::string> songs = {
        "\xd0\x9f\xd0\xb5\xd1\x81\xd0\xbd\xd1\x8f.mp3",  // Песня
        "Caf\xc3\xa9.mp3",                               // Café
        "\xe6\xad\x8c.mp3",                              // 歌
        "\xf0\x9f\x8e\xb8.mp3",                          // U+1F3B8, a surrogate pair
    };
    fs::create_directory(temp.path / test::NamePath(folder));
    for (const std::string& song : songs)
        test::WriteFile(temp.path / test::NamePath(folder) / test::NamePath(song));
    test::CurrentFolder inside(temp.path);

    Found expected;
    for (const std::string& song : songs)
        expected.emplace_back(song, 0);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Search((folder + "\\*.mp3").c_str(), faAnyFile), expected);
}

// Entries that a test's calls deliver, as FindFirstFileW and FindNextFileW
// would: one after the other, then "no more files".
const wchar_t* const* gEntries = nullptr;
std::size_t gNext = 0;

BOOL WINAPI NextEntry(HANDLE, LPWIN32_FIND_DATAW data)
{
    if (gEntries[gNext] == nullptr) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = WIN32_FIND_DATAW{};
    data->dwFileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    std::wcscpy(data->cFileName, gEntries[gNext++]);
    return TRUE;
}

HANDLE WINAPI FirstEntry(LPCWSTR, LPWIN32_FIND_DATAW data)
{
    gNext = 0;
    if (!NextEntry(nullptr, data)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return reinterpret_cast<HANDLE>(1);
}

BOOL WINAPI CloseEntries(HANDLE)
{
    return TRUE;
}

struct SurrogateCase {
    const char* label;
    std::vector<const wchar_t*> entries;
    std::vector<std::string> delivered;
};

void PrintTo(const SurrogateCase& c, std::ostream* out)
{
    *out << c.label;
}

class UnpairedSurrogates : public testing::TestWithParam<SurrogateCase> {};

// A name with an unpaired surrogate (NTFS allows one) is no text: no UTF-8
// can hold it, and no name written for it would find the file. It is passed
// over like an entry the mask keeps out.
TEST_P(UnpairedSurrogates, NamesWithOneArePassedOver)
{
    std::vector<const wchar_t*> entries = GetParam().entries;
    entries.push_back(nullptr);
    gEntries = entries.data();
    const SearchCalls calls{FirstEntry, NextEntry, CloseEntries};
    const SearchCalls* previous = SetSearchCalls(&calls);
    std::vector<std::string> delivered;
    TSearchRec rec;
    int status = FindFirst("*.mp3", faAnyFile, rec);
    for (; status == 0; status = FindNext(rec))
        delivered.push_back(rec.Name);
    FindClose(rec);
    SetSearchCalls(previous);

    EXPECT_EQ(status, ioNoMoreFiles);
    EXPECT_EQ(delivered, GetParam().delivered);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Entries, UnpairedSurrogates,
    testing::Values(
        SurrogateCase{"LoneHighFirst", {L"a\xD800.mp3", L"b.mp3"}, {"b.mp3"}},
        SurrogateCase{"LoneLowBetween",
                      {L"a.mp3", L"\xDC00.mp3", L"c.mp3"},
                      {"a.mp3", "c.mp3"}},
        SurrogateCase{"HighAtTheEnd", {L"a.mp3", L"b.mp3\xD83C"}, {"a.mp3"}},
        SurrogateCase{"Reversed", {L"\xDFB8\xD83C.mp3"}, {}},
        SurrogateCase{"HighBeforeAPair", {L"\xD800\xD83C\xDFB8.mp3", L"b.mp3"}, {"b.mp3"}},
        SurrogateCase{"PairKept",
                      {L"\xD83C\xDFB8.mp3", L"\x0439.mp3"},
                      {"\xf0\x9f\x8e\xb8.mp3", "\xd0\xb9.mp3"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace drumo
