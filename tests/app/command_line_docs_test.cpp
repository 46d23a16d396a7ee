// The manual pages (English and Russian) and the command line's bash
// completion tell the options of the one table: each page's OPTIONS
// section describes exactly the options its program takes, and the
// completion offers exactly the command line's.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

namespace drumo {
namespace {

std::string SourceText(const std::string& path)
{
    std::ifstream in(std::string(DRUMO_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "--name" and "-x" of every option that `program` takes.
std::set<std::string> OptionNamesOf(Program program)
{
    std::set<std::string> names;
    for (const OptionDescription& option : Options()) {
        if (!Takes(program, option))
            continue;
        if (option.shortName != '\0')
            names.insert(std::string("-") + option.shortName);
        if (option.longName != nullptr)
            names.insert(std::string("--") + option.longName);
    }
    return names;
}

// The options that a page's section of options (`heading`) heads its items
// with: the lines after .TP and .TQ, in roff ("\-\-tags", "\-C").
std::set<std::string> PageOptions(const std::string& page, const std::string& heading)
{
    const std::size_t start = page.find("\n.SH " + heading + "\n");
    const std::size_t section = page.find("\n.SH ", start + 1);
    std::istringstream lines(page.substr(start, section - start));
    std::set<std::string> names;
    bool item = false;
    for (std::string line; std::getline(lines, line);) {
        if (item) {
            // The roff's "\-" as "-", then the words between spaces, commas,
            // quotes and "=".
            std::string plain;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const bool dash = line.compare(i, 2, "\\-") == 0;
                plain += dash ? '-' : line[i];
                i += dash;
            }
            std::istringstream words(plain);
            for (std::string word; std::getline(words, word, ' ');) {
                word = word.substr(0, word.find_first_of(",=\""));
                const bool isShort = word.size() == 2 && word[0] == '-' &&
                                     std::isalpha(static_cast<unsigned char>(word[1]));
                const bool isLong = word.size() > 2 && word.starts_with("--");
                if (isShort || isLong)
                    names.insert(word);
            }
        }
        item = line == ".TP" || line == ".TQ";
    }
    return names;
}

// The text of `script` between `before` and the next `after`.
std::string Between(const std::string& script, const std::string& before, const std::string& after)
{
    const std::size_t start = script.find(before);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + before.size();
    return script.substr(from, script.find(after, from) - from);
}

struct PageCase {
    const char* page;
    Program program;
    const char* heading;  // of the section of options, in the page's language
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.page;
}

class ManPage : public testing::TestWithParam<PageCase> {};

TEST_P(ManPage, DescribesTheOptionsOfTheTable)
{
    const std::string page = SourceText(GetParam().page);
    const std::string heading = GetParam().heading;
    ASSERT_NE(page.find("\n.SH " + heading + "\n"), std::string::npos);
    EXPECT_EQ(PageOptions(page, heading), OptionNamesOf(GetParam().program));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pages, ManPage,
    testing::Values(
        PageCase{"app/man/drumo-itunesdb-cli.1.in", kCommandLineProgram, "OPTIONS"},
        PageCase{"app/man/ru/drumo-itunesdb-cli.1.in", kCommandLineProgram, "ПАРАМЕТРЫ"},
        PageCase{"app/man/drumo-itunesdb.1.in", kWindowProgram, "OPTIONS"},
        PageCase{"app/man/ru/drumo-itunesdb.1.in", kWindowProgram, "ПАРАМЕТРЫ"}),
    [](const auto& info) {
        std::string name = info.param.page;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });
// clang-format on

// The words that the completion offers for "-", and the short options
// without a value that may stand before -C in a group.
TEST(Completion, OffersTheCommandLinesOptions)
{
    const std::string script = SourceText("app/completion/drumo-itunesdb-cli");
    // The list of words that starts with a dash (the other is
    // --tag-charset's values).
    const std::size_t at = std::min(script.find("compgen -W '-"), script.size());
    std::set<std::string> offered;
    std::istringstream list(Between(script.substr(at), "compgen -W '", "'"));
    for (std::string word; list >> word;)
        offered.insert(word.back() == '=' ? word.substr(0, word.size() - 1) : word);
    EXPECT_EQ(offered, OptionNamesOf(kCommandLineProgram));

    std::string flags;
    for (const OptionDescription& option : Options()) {
        if (Takes(kCommandLineProgram, option) && option.shortName != '\0' &&
            option.argument == nullptr)
            flags += option.shortName;
    }
    const std::string grouped = Between(script, "-+([", "])C");
    EXPECT_EQ(std::set<char>(grouped.begin(), grouped.end()),
              std::set<char>(flags.begin(), flags.end()));
}

}  // namespace
}  // namespace drumo
