// The command line and its tag reader (Linux): the program finds the reader
// at its place relative to itself, in a tree laid out as an install is
// (bin/, libexec/drumo-itunesdb/, share/locale/) in a temporary folder.
// Without a reader there, a press with --tags fails with exit status 1,
// names the program looked for and why, in the user's language, and leaves
// the database as it was; with a reader that crashes on one file, the press
// completes and -v says what happened to that file.
#include "tests/support/posix/run_program.h"
#include "tests/support/tag_reader.h"
#include "tests/support/tagged_files.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string Text(const fs::path& file)
{
    const auto bytes = test::ReadFile(file);
    return std::string(bytes.begin(), bytes.end());
}

// An install tree: the command line in bin/, the catalogues beside it as
// the build keeps them, and `reader` (none when empty) as its tag reader.
struct InstallTree {
    test::TempFolder root;
    fs::path program = root.path / "bin" / "drumo-itunesdb-cli";
    fs::path reader = root.path / "bin" / DRUMO_TAG_READER_FROM_BINDIR;

    explicit InstallTree(const fs::path& readerProgram)
    {
        fs::create_directories(program.parent_path());
        fs::copy_file(DRUMO_CLI_PATH, program);
        const fs::path locale =
            (root.path / "bin" / DRUMO_LOCALEDIR_FROM_BINDIR).lexically_normal();
        fs::create_directories(locale);
        fs::copy(DRUMO_BUILD_LOCALEDIR, locale, fs::copy_options::recursive);
        if (!readerProgram.empty()) {
            fs::create_directories(reader.lexically_normal().parent_path());
            fs::copy_file(readerProgram, reader);
        }
    }

    // Runs the program with `args` in `cwd`, in the locale `lang`.
    test::ProgramRun Press(const std::vector<std::string>& args, const fs::path& cwd,
                           const std::string& lang) const
    {
        const test::TempFolder logs;
        return test::RunProgram(program, args, cwd, logs.path, [&] {
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"})
                unsetenv(name);
            setenv("LANG", lang.c_str(), 1);
            setenv("LOCPATH", DRUMO_TEST_LOCPATH, 1);
            return true;
        });
    }
};

struct Missing {
    const char* label;
    std::string lang;
    std::string message;    // before the program's path
    std::string explained;  // in what it says under the message
};

class CliWithoutTagReader : public testing::TestWithParam<Missing> {};

TEST_P(CliWithoutTagReader, FailsNamingItAndKeepsTheDatabase)
{
    const InstallTree tree({});
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    test::WriteFile(card.path / "song.mp3", test::MpegAudio());
    const fs::path database = test::DatabaseFileIn(card.path);
    test::WriteFile(database, "the database before");

    const test::ProgramRun run = tree.Press({"--tags", "-v"}, card.path, GetParam().lang);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, testing::StartsWith("drumo-itunesdb-cli: " + GetParam().message +
                                             tree.reader.string()));
    EXPECT_THAT(run.err, HasSubstr(".\n" + GetParam().explained));
    EXPECT_THAT(run.out, HasSubstr("1\tMPEG\tsong.mp3\n"));
    EXPECT_THAT(run.out, testing::Not(HasSubstr("written")));
    EXPECT_EQ(Text(database), "the database before");

    // Without --tags the reader is not needed.
    EXPECT_EQ(tree.Press({}, card.path, GetParam().lang).exitCode, 0);
    EXPECT_NE(Text(database), "the database before");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CliWithoutTagReader,
    testing::Values(Missing{"English", "C.UTF-8", "cannot start the tag reader \"",
                            "The tag reader, a program that comes with this one, could not be "
                            "started"},
                    Missing{"Russian", "ru_RU.UTF-8", "не удаётся запустить чтение тегов «",
                            "Не удалось запустить чтение тегов"}),
    [](const testing::TestParamInfo<Missing>& info) { return info.param.label; });

TEST(CliWithTagReader, ACrashOnOneFileIsNamedAndThePressCompletes)
{
    const test::ReaderCrashesPlainly plainly;
    const InstallTree tree(DRUMO_STANDIN_READER);
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    test::WriteFile(card.path / "crash.mp3", test::MpegAudio());

    const test::ProgramRun run = tree.Press({"--tags", "-v"}, card.path, "C.UTF-8");

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("no readable tags: 1 file\n"
                                   "\tcrash.mp3\n"
                                   "from the file name: 1 file\n"
                                   "\tcrash.mp3: title\n"
                                   "tags of crash.mp3: the tag reader ended (signal 11 ("));
    EXPECT_TRUE(fs::is_regular_file(test::DatabaseFileIn(card.path)));
    EXPECT_GT(fs::file_size(test::DatabaseFileIn(card.path)), 0u);
}

}  // namespace
}  // namespace drumo
