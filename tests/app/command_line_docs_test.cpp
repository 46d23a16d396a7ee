// The manual pages (English and Russian) and the command line's bash
// completion tell the options of the one table: each page's OPTIONS
// section describes exactly the options its program takes, and the
// completion offers exactly the command line's.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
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
    const std::regex option(R"((\\-\\-[a-z]+(\\-[a-z]+)*|\\-[a-zA-Z])(?![a-z\\]))");
    std::set<std::string> names;
    bool item = false;
    for (std::string line; std::getline(lines, line);) {
        if (item) {
            for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
                names.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
        }
        item = line == ".TP" || line == ".TQ";
    }
    return names;
}

struct PageCase {
    const char* page;
    Program program;
    const char* heading;  // of the section of options, in the page's language
};

class ManPage : public testing::TestWithParam<PageCase> {};

TEST_P(ManPage, DescribesTheOptionsOfTheTable)
{
    const std::string page = SourceText(GetParam().page);
    const std::string heading = GetParam().heading;
    ASSERT_NE(page.find("\n.SH " + heading + "\n"), std::string::npos);
    EXPECT_EQ(PageOptions(page, heading), OptionNamesOf(GetParam().program));
}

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

// The words that the completion offers for "-", and the short options
// without a value that may stand before -C in a group.
TEST(Completion, OffersTheCommandLinesOptions)
{
    const std::string script = SourceText("app/completion/drumo-itunesdb-cli");
    std::smatch words;
    ASSERT_TRUE(std::regex_search(script, words, std::regex(R"(compgen -W '(-[^']*)')")));
    std::set<std::string> offered;
    std::istringstream list(words[1].str());
    for (std::string word; list >> word;)
        offered.insert(word.back() == '=' ? word.substr(0, word.size() - 1) : word);
    EXPECT_EQ(offered, OptionNamesOf(kCommandLineProgram));

    std::smatch group;
    ASSERT_TRUE(std::regex_search(script, group, std::regex(R"(-\+\(\[([a-zA-Z]+)\]\)C)")));
    std::string flags;
    for (const OptionDescription& option : Options()) {
        if (Takes(kCommandLineProgram, option) && option.shortName != '\0' &&
            option.argument == nullptr)
            flags += option.shortName;
    }
    const std::string grouped = group[1].str();
    EXPECT_EQ(std::set<char>(grouped.begin(), grouped.end()),
              std::set<char>(flags.begin(), flags.end()));
}

}  // namespace
}  // namespace drumo
