// The scan in the natural order of names (--order=name), in real folders:
// all music names together, the first up to the limit in the table, the
// others beyond it in the same order.
#include "platform/errors.h"
#include "scan/scan.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drumo {
namespace {

struct NameOrderCase {
    const char* label;
    std::vector<const char*> files;
    int limit;
    std::vector<std::string> taken;
    std::vector<std::string> beyond;
};

void PrintTo(const NameOrderCase& c, std::ostream* out)
{
    *out << c.label;
}

class ScanInNameOrder : public testing::TestWithParam<NameOrderCase> {};

TEST_P(ScanInNameOrder, TakesTheFirstNamesOfAll)
{
    const NameOrderCase& c = GetParam();
    test::CardFolder card;
    for (const char* file : c.files)
        test::WriteFile(card.Root() / test::NamePath(file));

    NameTable table;
    ASSERT_EQ(ScanMusicFiles(table, c.limit, ScanOrder::Name), c.taken.size());
    std::vector<std::string> taken;
    for (int k = 1; k <= table.count; ++k)
        taken.push_back(FileName(table, k));
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(NamesLeftOut(table), c.beyond);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ScanInNameOrder,
    testing::Values(
        NameOrderCase{"Empty", {"notes.txt"}, 25, {}, {}},
        // MPEG and AAC together, numbers by their value, case-blind, Ё as Е
        // (ёж before Ель: ж before л).
        NameOrderCase{"AllTogether",
                      {"Песня.mp3", "gruppa_krovi.m4a", "01 kukushka.mp3", "Metallica.M4A",
                       "10 b.mp3", "2 a.m4a", "ёж.mp3", "Ель.mp3", "cover.jpg"},
                      25,
                      {"01 kukushka.mp3", "2 a.m4a", "10 b.mp3", "gruppa_krovi.m4a",
                       "Metallica.M4A", "ёж.mp3", "Ель.mp3", "Песня.mp3"},
                      {}},
        NameOrderCase{"BeyondTheLimit",
                      {"c.mp3", "a.m4a", "b.mp3", "d.m4a"},
                      2,
                      {"a.m4a", "b.mp3"},
                      {"c.mp3", "d.m4a"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// More names than the table holds: the table takes the ceiling's first.
TEST(ScanInNameOrder, FillsTheLargestTable)
{
    test::CardFolder card;
    for (int i = 300; i >= 1; --i)
        test::WriteFile(card.Root() / ("song " + std::to_string(i) + ".mp3"));
    NameTable table;
    ASSERT_EQ(ScanMusicFiles(table, MusicFilesCeiling, ScanOrder::Name), MusicFilesCeiling);
    EXPECT_EQ(FileName(table, 1), "song 1.mp3");
    EXPECT_EQ(FileName(table, MusicFilesCeiling), "song 255.mp3");
    ASSERT_EQ(NamesLeftOut(table).size(), 45u);
    EXPECT_EQ(NamesLeftOut(table).front(), "song 256.mp3");
}

}  // namespace
}  // namespace drumo
