// What every failure of the press is explained with, row by row of the
// failure table, on a real card folder arranged as the row needs, in the
// language of the run's locale (DRUMO_TEST_LANGUAGE, "en" or "ru", set with
// LANG by the CTest runs explain_*). The first line, the message, never
// changes.
#include "app/explain.h"
#include "app/messages.h"
#include "platform/errors.h"
#include "tags/client.h"
#include "tests/support/posix/as_user.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Checks the explanation put below a failure's message by raising failures inside temporary card
// folders. A Row arranges the folder, throws the exception and lists the fragments expected in
// either language; the parameterized test enters the folder, catches the exception and hands it to
// ExplainFailure. The explanation depends on what the current folder holds as well as on the
// error, so arranging and entering come before explaining. Separate tests cover a folder that may
// not be listed, the language of the system's reason, and exceptions that get no explanation.
bool Russian()
{
    const char* language = std::getenv("DRUMO_TEST_LANGUAGE");
    // An unset variable, or a value other than "ru", selects the English expectations.
    return language != nullptr && std::string(language) == "ru";
}

void Touch(const fs::path& path)
{
    // The temporary stream closes at the end of the statement, leaving a file of one byte; a path
    // that cannot be opened passes silently.
    std::ofstream(path).put('x');
}

const auto kNoFolders = [](const fs::path&) {};
const auto kITunesOnly = [](const fs::path& card) { fs::create_directory(card / "iTunes"); };
// Two of the three levels exist, so the explanation has to name the third one and give
// iTunes/iTunes_Control as its parent.
const auto kInnerMissing = [](const fs::path& card) {
    fs::create_directories(card / "iTunes" / "iTunes_Control");
};
// A regular file stands at the second level, the state that goes with ENOTDIR.
const auto kFileForAFolder = [](const fs::path& card) {
    fs::create_directory(card / "iTunes");
    Touch(card / "iTunes" / "iTunes_Control");
};
const auto kFolders = [](const fs::path& card) { test::MakeDatabaseFolders(card); };
// A folder takes the database file's own path, the state that goes with EISDIR.
const auto kFolderAtTheName = [](const fs::path& card) {
    test::MakeDatabaseFolders(card);
    fs::create_directory(test::DatabaseFileIn(card));
};

// The error is thrown by hand rather than by a real file operation, so arrange and raise must be
// chosen to fit each other.
struct Row {
    const char* label;
    std::function<void(const fs::path& card)> arrange;
    std::function<void()> raise;
    // What the explanation holds, in English and in Russian; "%CARD" stands
    // for the card's folder, "%REASON" for the system's reason for `err`.
    std::vector<std::string> en, ru;
    // Set only in rows whose fragments hold "%REASON", and there it must equal the errno passed to
    // InOut.
    int err = 0;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.label;
}

// Captures by value, because the exception is thrown long after these parameters are gone. A
// length of 0 stands for an unknown size: CardFull passes 3862 and expects "3862 bytes", while
// CardFullLengthUnknown passes none and expects no figure.
std::function<void()> InOut(int code, int err = 0, std::uint64_t length = 0)
{
    return [=] { throw EInOutError(code, err, length); };
}

std::string Replaced(std::string text, std::string_view mark, const std::string& value)
{
    // Each search starts again from the beginning, so the value must not contain the mark, or the
    // loop would not end. With a card at /tmp/x, "%CARD/iTunes" becomes "/tmp/x/iTunes".
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), value);
    return text;
}

// The locale and the build tree's catalogue, once, as a program's start
// takes them.
void InUserLanguage()
{
    // A static local is initialised once, so later calls do nothing. Binding after UseUserLanguage
    // lets the build tree's catalogue replace any folder bound for this domain before.
    static const bool taken = [] {
        UseUserLanguage();
        bindtextdomain("drumo-itunesdb", DRUMO_BUILD_LOCALEDIR);
        return true;
    }();
    (void)taken;
}

class Explained : public testing::TestWithParam<Row> {
protected:
    void SetUp() override { InUserLanguage(); }
};

TEST_P(Explained, NamesTheCauseOnTheCardUnderTheMessage)
{
    const Row& row = GetParam();
    test::TempFolder card;
    row.arrange(card.path);
    // Declared after card and therefore destroyed before it.
    const test::CurrentFolder inCard(card.path);
    // Read back after entering, because the system reports the path with links resolved, which may
    // differ from card.path.
    const std::string shownCard = fs::current_path().string();

    try {
        row.raise();
        FAIL() << "nothing raised";
    } catch (const std::exception& error) {
        const std::string explanation = ExplainFailure(error);
        for (const std::string& part : Russian() ? row.ru : row.en)
            EXPECT_THAT(explanation, HasSubstr(Replaced(Replaced(part, "%CARD", shownCard),
                                                        "%REASON", std::strerror(row.err))));
        // The message stays the first line, with its "."; then a blank line.
        const auto* own = dynamic_cast<const Exception*>(&error);
        // Stops here on a foreign exception type, since the pointer is dereferenced next.
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(FailureText(error), MessageForDisplay(own->Message()) + "\n\n" + explanation);
        // For input and output errors the message must follow from the code alone, whatever errno
        // or length came with it.
        if (const auto* inOut = dynamic_cast<const EInOutError*>(&error)) {
            EXPECT_EQ(inOut->Message(), InOutErrorMessage(inOut->ErrorCode()));
        }
    }
}

// Several rows raise the same error and differ only in the folder: NoITunesFolder,
// NoITunesControl, NoInnerITunes and FoldersThereAfterAll all throw ioPathNotFound with ENOENT. In
// the last one nothing is missing, so the general sentence is expected instead of a named folder.
std::vector<Row> Rows()
{
    // clang-format off
    return {
        {"NoITunesFolder", kNoFolders, InOut(ioPathNotFound, ENOENT),
         {"The folder \"iTunes\" is missing in \"%CARD\"", "iTunes/iTunes_Control/iTunes",
          "Make the missing folders"},
         {"В «%CARD» нет папки «iTunes»", "iTunes/iTunes_Control/iTunes", "Создайте"}},
        {"NoITunesControl", kITunesOnly, InOut(ioPathNotFound, ENOENT),
         {"The folder \"iTunes_Control\" is missing in \"%CARD/iTunes\""},
         {"В «%CARD/iTunes» нет папки «iTunes_Control»"}},
        {"NoInnerITunes", kInnerMissing, InOut(ioPathNotFound, ENOENT),
         {"The folder \"iTunes\" is missing in \"%CARD/iTunes/iTunes_Control\""},
         {"В «%CARD/iTunes/iTunes_Control» нет папки «iTunes»"}},
        {"FileWhereAFolderMustBe", kFileForAFolder, InOut(ioPathNotFound, ENOTDIR),
         {"\"iTunes_Control\" in \"%CARD/iTunes\" is a file"},
         {"«iTunes_Control» в «%CARD/iTunes» — файл"}},
        {"FoldersThereAfterAll", kFolders, InOut(ioPathNotFound, ENOENT),
         {"A folder of iTunes/iTunes_Control/iTunes is missing below \"%CARD\""},
         {"В «%CARD» не хватает одной из папок iTunes/iTunes_Control/iTunes"}},
        {"FolderAtTheDatabaseName", kFolderAtTheName, InOut(ioAccessDenied, EISDIR),
         {"\"%CARD/iTunes/iTunes_Control/iTunes/iTunesdb\" is a folder"},
         {"«%CARD/iTunes/iTunes_Control/iTunes/iTunesdb» — папка"}},
        {"ReadOnlyDatabase", kFolders, InOut(ioAccessDenied, EACCES),
         {"\"%CARD/iTunes/iTunes_Control/iTunes/iTunesdb\"", "read-only"},
         {"«%CARD/iTunes/iTunes_Control/iTunes/iTunesdb»", "только для чтения"}},
        {"WriteProtected", kFolders, InOut(ioWriteProtect, EROFS),
         {"write-protected", "lock switch", "SD adapter"},
         {"защищена от записи", "SD-адаптера"}},
        {"HeldByAnotherProgram", kFolders, InOut(ioSharingViolation, EBUSY),
         {"Another program holds the database file"},
         {"Файл базы занят другой программой"}},
        {"CardFull", kFolders, InOut(ioDiskFullWindows, ENOSPC, 3862),
         {"The card is full", "3862 bytes", "beside the old one"},
         {"кончилось место", "3862 байт", "рядом со старой"}},
        {"CardFullLengthUnknown", kFolders, InOut(ioDiskFullWindows, ENOSPC),
         {"The card is full", "beside the old one"}, {"кончилось место", "рядом со старой"}},
        {"WriteStoredNothing", kFolders, InOut(ioDiskFull, 0, 60432),
         {"The card is full", "60432 bytes"}, {"кончилось место", "60432 байт"}},
        {"CloseRefused", kFolders, InOut(ioCloseRefused),
         {"did not close the file", "after ejecting"}, {"не закрыла файл", "«Извлечь»"}},
        {"CardFailed", kFolders, InOut(ioDeviceFailed, EIO),
         {"removed or stopped answering", "the old database is kept"},
         {"карту вынули или она перестала отвечать", "старая база осталась"}},
        {"CardGone", kFolders, InOut(ioNetworkGone, ENODEV),
         {"removed or stopped answering", "the old database is kept"},
         {"карту вынули или она перестала отвечать", "старая база осталась"}},
        {"LoopOfLinks", kFolders, InOut(ioNameLoop, ELOOP),
         {"loop of links", "iTunes/iTunes_Control/iTunes"},
         {"по кругу из ссылок", "iTunes/iTunes_Control/iTunes"}},
        // Every other errno is code 31, explained by the system's own reason.
        {"AnyOtherErrno", kFolders, InOut(31, ETIMEDOUT), {"The system's reason: %REASON."},
         {"Причина по словам системы: %REASON."}, ETIMEDOUT},
        {"FileTooLarge", kFolders, InOut(223, EFBIG), {"The system's reason: %REASON."},
         {"Причина по словам системы: %REASON."}, EFBIG},
        {"NoReasonGiven", kFolders, InOut(31), {"gives no reason"}, {"не называет причину"}},
        {"TagReaderNotStarted", kFolders,
         [] { throw ETagReaderNotStarted("cannot start the tag reader \"/x\": gone"); },
         {"The tag reader", "could not be started", "--tags"},
         {"Не удалось запустить чтение тегов", "--tags"}},
    };
    // clang-format on
}

// The label ends the test's name, as in
// Rows/Explained.NamesTheCauseOnTheCardUnderTheMessage/CardFull, so labels must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, Explained, testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.label); });

// A card folder that the user may not list: the scan is what was refused,
// and the explanation says so rather than blaming the database. Explained
// as a user whom permissions bind (the superuser becomes nobody).
TEST(ExplainedDenied, AnUnreadableCardFolderIsNamed)
{
    InUserLanguage();
    test::TempFolder temp;
    const fs::path card = temp.path / "card";
    fs::create_directory(card);
    test::MakeDatabaseFolders(card);
    // The other user must be able to pass through the parent folder to reach the card.
    fs::permissions(temp.path, fs::perms::all);
    // This is mode 0311: the card can be entered and known paths below it reached, but its names
    // cannot be listed. The database folders are made beforehand, so a missing folder is not the
    // cause.
    fs::permissions(card, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                              fs::perms::others_exec);
    const std::string expected = Russian() ? "нельзя прочитать" : "may not be read";
    // The outcome comes back as an exit status, so the lambda returns a number for each way it can
    // end instead of using assertions.
    const int status = test::ExitStatusAsUser([&] {
        if (chdir(card.c_str()) != 0)
            return 101;
        // The same code and errno as in the ReadOnlyDatabase row; only the card's permissions lead
        // to another explanation.
        const std::string explanation = ExplainFailure(EInOutError(ioAccessDenied, EACCES));
        const bool named = explanation.find(expected) != std::string::npos &&
                           explanation.find(card.string()) != std::string::npos;
        return named ? 0 : 102;
    });
    // Gives the owner read permission back, without which an ordinary user could not list the card
    // to delete it.
    fs::permissions(card, fs::perms::owner_all);
    EXPECT_EQ(status, 0)
        << "100/101: could not become the user or enter the card; 102: the explanation names "
           "something else";
}

// In Russian the system's reason is the system's Russian one.
TEST(ExplainedReason, FollowsTheLocale)
{
    if (!Russian())
        GTEST_SKIP() << "run in Russian only";
    InUserLanguage();
    const std::string reason = std::strerror(ETIMEDOUT);
    // The bytes 0xd0 and 0xd1 lead the UTF-8 form of the Russian letters, for example 0xd0 0x9f
    // for "П"; a reason in plain ASCII holds neither.
    EXPECT_NE(reason.find_first_of("\xd0\xd1"), std::string::npos) << reason;
}

// An error that is not the press's own explains itself: nothing is added.
TEST(ExplainedOther, ErrorsOfOtherKindsStandAlone)
{
    // Even the program's own Exception type gets an empty explanation when it is thrown as the
    // plain base class.
    EXPECT_EQ(ExplainFailure(std::runtime_error("bad things")), "");
    EXPECT_EQ(ExplainFailure(Exception("cannot change to folder")), "");
    // With no explanation the blank line is left out too. A full stop is added only where it is
    // missing: "bad things" gains one, "Disk full." keeps its single one.
    EXPECT_EQ(FailureText(std::runtime_error("bad things")), "bad things.");
    EXPECT_EQ(FailureText(Exception("Disk full.")), "Disk full.");
}

}  // namespace
}  // namespace drumo
