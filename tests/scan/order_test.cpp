// The natural, case-blind order of names: each table row is a list of names
// in the order they must come, every pair of the row compared both ways, and
// the row sorted from its reverse.
#include "scan/order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace drumo {
namespace {

struct OrderCase {
    const char* label;
    std::vector<std::string> names;  // in the order they must come
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.label;
}

class NameOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(NameOrder, PutsTheNamesInTheirOrder)
{
    const auto& names = GetParam().names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(CompareNames(names[i], names[i]), 0) << names[i];
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_LT(CompareNames(names[i], names[j]), 0) << names[i] << " before " << names[j];
            EXPECT_GT(CompareNames(names[j], names[i]), 0) << names[j] << " after " << names[i];
            EXPECT_TRUE(NameBefore(names[i], names[j])) << names[i] << " before " << names[j];
            EXPECT_FALSE(NameBefore(names[j], names[i])) << names[j] << " after " << names[i];
        }
    }
    std::vector<std::string> sorted(names.rbegin(), names.rend());
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return NameBefore(a, b); });
    EXPECT_EQ(sorted, names);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, NameOrder,
    testing::Values(
        OrderCase{"NumbersAsNumbers", {"2 Kino.mp3", "10 Kino.mp3", "100 Kino.mp3"}},
        OrderCase{"NumbersInsideNames", {"track 9.mp3", "track 10.mp3", "track 10b.mp3",
                                         "track 11.mp3"}},
        OrderCase{"NumbersBeyondAnyInteger",
                  {"99999999999999999999 x.mp3", "100000000000000000000 x.mp3"}},
        OrderCase{"DigitsFirstThenLatinThenCyrillic",
                  {"01 kukushka.mp3", "gruppa_krovi.mp3", "Metallica.mp3", "Песня.mp3"}},
        OrderCase{"LatinCaseBlind", {"alpha.mp3", "Beta.mp3", "gamma.mp3", "ZETA.mp3"}},
        OrderCase{"LatinOneCaseBlind", {"éclair.mp3", "Étoile.mp3", "ÿ.mp3", "Ÿz.mp3"}},
        OrderCase{"LatinExtendedCaseBlind", {"ąb.mp3", "Ąc.mp3", "łb.mp3", "Łc.mp3",
                                             "žb.mp3", "Žc.mp3"}},
        OrderCase{"CyrillicCaseBlind", {"аквариум.mp3", "Браво.mp3", "кино.mp3", "Ляпис.mp3",
                                        "ЯЯ.mp3"}},
        OrderCase{"UkrainianAndBelarusianLetters", {"Єва.mp3", "єж.mp3", "Їа.mp3", "їж.mp3",
                                                    "Ўа.mp3", "ўб.mp3"}},
        // Ё sorts with Е, not before А (U+0401) nor after Я (U+0451).
        OrderCase{"CapitalYoWithYe", {"Абрикос.mp3", "Еда.mp3", "Ёж.mp3", "Ель.mp3",
                                      "Яблоко.mp3"}},
        OrderCase{"SmallYoWithYe", {"абрикос.mp3", "еда.mp3", "ёж.mp3", "ель.mp3",
                                    "яблоко.mp3"}},
        // Equal but for case, Ё or leading zeros: their bytes decide.
        OrderCase{"CaseTieByBytes", {"ABC.mp3", "Abc.mp3", "abc.mp3"}},
        OrderCase{"YoTieByBytes", {"Ёж.mp3", "Еж.mp3", "еж.mp3", "ёж.mp3"}},
        OrderCase{"LeadingZerosTieByBytes", {"007.mp3", "07.mp3", "7.mp3", "08.mp3"}},
        OrderCase{"ZerosAloneAreZero", {"0 a.mp3", "00 b.mp3", "1 a.mp3"}},
        OrderCase{"LaterDifferenceBeforeLeadingZeros", {"1 a.mp3", "01 b.mp3"}},
        // Other characters by code point: space and "!" before digits, ":"
        // and "_" after them and before letters, Greek not folded.
        OrderCase{"PunctuationByCodePoint", {"a b.mp3", "a!.mp3", "a1.mp3", "a:.mp3",
                                             "a_.mp3", "aa.mp3"}},
        OrderCase{"GreekByCodePoint", {"Ω.mp3", "α.mp3", "ω.mp3"}},
        OrderCase{"BeyondTheLetters", {"z.mp3", "€.mp3", "歌.mp3", "🎸.mp3"}},
        OrderCase{"PrefixFirst", {"", "song", "song 2", "song.mp3", "song10"}},
        // Bytes that are no UTF-8 each stand alone, after every letter.
        OrderCase{"InvalidBytes", {"a\xc3\xa9.mp3", "a\xc3.mp3", "a\xfe.mp3", "a\xff.mp3"}},
        OrderCase{"TruncatedAndOverlong", {"x\xc0\xaf", "x\xed\xa0\x80", "x\xf0\x9f\x8e",
                                           "x\xf4\x90\x80\x80"}},
        OrderCase{"InvalidBytesBetweenDigits", {"1\xff" "2", "1\xff" "10", "2\xff"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// Different bytes never compare equal; the same bytes always do.
TEST(NameOrder, EqualOnlyForTheSameBytes)
{
    const std::vector<std::string> names = {"song.mp3", "Song.mp3", "SONG.MP3", "01.mp3", "1.mp3",
                                            "ёж",       "еж",       "\xff",     "\xfe",   ""};
    for (const auto& a : names)
        for (const auto& b : names)
            EXPECT_EQ(CompareNames(a, b) == 0, a == b) << a << " ~ " << b;
}

}  // namespace
}  // namespace drumo
