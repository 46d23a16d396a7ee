// The press's side of the tag reader, against the real reader and against
// a stand-in that misbehaves on request (standin_reader.cpp): in a real
// card folder, with the limits lowered through the environment so that a
// hang or a spin ends within a second or two. The limits of processor time
// and memory are Linux's rows: Wine enforces neither of a job object's.
#include "tags/client.h"

#include "platform/errors.h"
#include "scan/scan.h"
#include "tags/process.h"
#include "tests/support/tag_reader.h"
#include "tests/support/tagged_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

using Setting = test::EnvironmentSetting;

// The stand-in lies beside this test program.
std::string StandIn()
{
    return RunningProgramFolder() + "drumo_tag_standin_reader" DRUMO_EXECUTABLE_SUFFIX;
}

std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A card holding empty files of the given names, scanned; each test runs in it.
struct ScannedCard {
    test::TempFolder temp;
    test::CurrentFolder inside{temp.path};
    NameTable names;

    explicit ScannedCard(const std::vector<std::string>& files)
    {
        for (const std::string& name : files)
            test::WriteFile(temp.path / name, "");
        ScanMusicFiles(names);
    }
};

struct Misbehaviour {
    const char* label;
    std::string name;               // the file the stand-in misbehaves on
    std::string note;               // what the note on it holds
    bool restarts;                  // the reader is started again after it
    const char* fileSeconds = "3";  // the wall-clock limit
};

class StandInReader : public testing::TestWithParam<Misbehaviour> {};

// The file gets empty texts and a note, the files before and after it their
// answers, and a new reader takes the files after it.
TEST_P(StandInReader, OneFileMisbehavesAndTheOthersAreRead)
{
    const Misbehaviour& c = GetParam();
    const test::ReaderCrashesPlainly plainly;
    const test::TempFolder logFolder;
    const fs::path log = logFolder.path / "starts";
    const Setting logSetting("DRUMO_STANDIN_LOG", log.string());
    const Setting wall("DRUMO_TAGS_FILE_SECONDS", c.fileSeconds);
    const Setting cpu("DRUMO_TAGS_CPU_SECONDS", "1");
    // The sanitized suite sets no memory limit (DRUMO_TAGS_MEMORY_MB=0):
    // AddressSanitizer cannot run in a bounded address space.
    const char* given = std::getenv("DRUMO_TAGS_MEMORY_MB");
    const std::string megabytes = given != nullptr ? given : "256";
    if (c.name == "eat.mp3" && megabytes == "0")
        GTEST_SKIP() << "no memory limit to run into";
    const Setting memory("DRUMO_TAGS_MEMORY_MB", megabytes);
    ScannedCard card({"first.mp3", c.name, "last.m4a"});
    ASSERT_EQ(card.names.count, 3);

    std::vector<TagNote> notes;
    const TrackTextTable texts =
        ReadTrackTextsInReader(card.names, TagCharset::Cp1251, StandIn(), notes);

    int misbehaving = 0;
    for (int k = 1; k <= card.names.count; ++k) {
        const std::string name = FileName(card.names, k);
        if (name == c.name) {
            misbehaving = k;
            EXPECT_EQ(texts[k - 1], TrackTexts{}) << name;
        } else {
            EXPECT_EQ(texts[k - 1], (TrackTexts{name, "stand-in", "", ""})) << name;
        }
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].track, misbehaving);
    EXPECT_NE(notes[0].what.find(c.note), std::string::npos) << notes[0].what;

    const std::vector<std::string> starts = Lines(log);
    const std::size_t expected = c.restarts && misbehaving < card.names.count ? 2 : 1;
    ASSERT_EQ(starts.size(), expected);
    for (const std::string& start : starts)
        EXPECT_EQ(start,
                  "start --tag-charset=cp1251 --memory-mb=" + megabytes + " --cpu-seconds=1");
}

INSTANTIATE_TEST_SUITE_P(
    Files, StandInReader,
    testing::Values(
#ifdef _WIN32
        Misbehaviour{"Crashes", "crash.mp3", "the tag reader ended (exit status 3)", true},
#else
        Misbehaviour{"Crashes", "crash.mp3", "the tag reader ended (signal 11", true},
        // SIGXCPU, the processor-time limit, well before the wall clock's.
        Misbehaviour{"SpinsPastItsProcessorTime", "spin.mp3", "the tag reader ended (signal 24",
                     true, "30"},
        // std::bad_alloc, not caught: SIGABRT.
        Misbehaviour{"EatsPastItsMemory", "eat.mp3", "the tag reader ended (signal 6", true},
#endif
        Misbehaviour{"Hangs", "hang.mp3", "the tag reader took more than 3 s", true},
        Misbehaviour{"EndsWithoutAnswer", "quit.mp3", "the tag reader ended (exit status 0)", true},
        Misbehaviour{"AnswersGarbage", "garbage.mp3", "the tag reader's answer is malformed", true},
        Misbehaviour{"AnnouncesFourGigabytes", "huge.mp3", "the tag reader's answer is malformed",
                     true},
        Misbehaviour{"ReportsAFailure", "fail.mp3", "the tag reader failed: it threw", false}),
    [](const testing::TestParamInfo<Misbehaviour>& info) { return info.param.label; });

struct NoHandshake {
    const char* label;
    std::string hello;  // DRUMO_STANDIN_HELLO
    std::string why;    // what the message says after the program's name
};

class StandInWithoutHandshake : public testing::TestWithParam<NoHandshake> {};

TEST_P(StandInWithoutHandshake, CannotBeStarted)
{
    const Setting hello("DRUMO_STANDIN_HELLO", GetParam().hello);
    const Setting start("DRUMO_TAGS_START_SECONDS", "1");
    ScannedCard card({"song.mp3"});
    std::vector<TagNote> notes;
    try {
        ReadTrackTextsInReader(card.names, TagCharset::Auto, StandIn(), notes);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), std::string("cannot start the tag reader \"") + StandIn() +
                                       "\": " + GetParam().why);
    }
    EXPECT_TRUE(notes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Hellos, StandInWithoutHandshake,
    testing::Values(
        NoHandshake{"WrongVersion", "version2", "it speaks protocol version 3, not 2"},
        NoHandshake{"Garbage", "garbage", "its first answer is no handshake"},
        NoHandshake{"CutShort", "short", "it ended before its handshake (exit status 0)"},
        NoHandshake{"EndsAtOnce", "exit", "it ended before its handshake (exit status 3)"},
        NoHandshake{"Silent", "silent", "it gave no handshake within 1 s"}),
    [](const testing::TestParamInfo<NoHandshake>& info) { return info.param.label; });

TEST(TagReaderProgram, ThatIsMissingIsNamed)
{
    const test::TempFolder folder;
    const std::string missing = (folder.path / "missing").string();
    ScannedCard card({"song.mp3"});
    std::vector<TagNote> notes;
    try {
        ReadTrackTextsInReader(card.names, TagCharset::Auto, missing, notes);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message().rfind("cannot start the tag reader \"" + missing + "\": ", 0), 0u)
            << error.Message();
    }
}

#ifndef _WIN32
// Programs that are no reader at all, each in a folder of its own.
TEST(TagReaderProgram, ThatCannotRunIsNamedWithTheReason)
{
    const test::TempFolder folder;
    const fs::path missing = folder.path / "missing";
    const fs::path plain = folder.path / "plain";
    test::WriteFile(plain, "#!/bin/sh\nexit 0\n");
    chmod(plain.c_str(), 0644);
    // As the dynamic loader ends a program whose library is missing.
    const fs::path noLibrary = folder.path / "no-library";
    test::WriteFile(
        noLibrary,
        "#!/bin/sh\necho 'error while loading shared libraries: libtag.so.1' >&2\nexit 127\n");
    chmod(noLibrary.c_str(), 0755);
    const std::map<fs::path, std::string> reasons = {
        {missing, "No such file or directory"},
        {plain, "Permission denied"},
        {noLibrary, "it ended before its handshake (exit status 127)"},
    };
    ScannedCard card({"song.mp3"});
    for (const auto& [program, why] : reasons) {
        std::vector<TagNote> notes;
        try {
            ReadTrackTextsInReader(card.names, TagCharset::Auto, program.string(), notes);
            ADD_FAILURE() << program << ": no exception";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(),
                      "cannot start the tag reader \"" + program.string() + "\": " + why);
        }
    }
}

#endif

// The real reader, as the press starts it: the texts in-process reading
// gives, and the reading asked for (cp1251 here) handed down.
TEST(TagReaderProgram, ReadsWhatTheTagsGive)
{
    const test::TempFolder temp;
    const test::CurrentFolder inside(temp.path);
    test::WriteFile(temp.path / "kino.mp3",
                    test::MpegAudio() +
                        test::Id3v1("\xC3\xF0\xF3\xEF\xEF\xE0", "\xCA\xE8\xED\xEE", "", 17));
    test::WriteFile(temp.path / "untagged.m4a", "no MP4 file");
    NameTable names;
    ScanMusicFiles(names);
    std::vector<TagNote> notes;
    const TrackTextTable texts =
        ReadTrackTextsInReader(names, TagCharset::Latin1, test::BuiltTagReader(), notes);
    const TrackTextTable cp1251 =
        ReadTrackTextsInReader(names, TagCharset::Cp1251, test::BuiltTagReader(), notes);
    for (int k = 1; k <= names.count; ++k) {
        if (FileName(names, k) == "kino.mp3") {
            EXPECT_EQ(texts[k - 1], (TrackTexts{"Ãðóïïà", "Êèíî", "", "Rock"}));
            EXPECT_EQ(cp1251[k - 1], (TrackTexts{"Группа", "Кино", "", "Rock"}));
        } else {
            EXPECT_EQ(texts[k - 1], TrackTexts{});
        }
    }
    EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace drumo
