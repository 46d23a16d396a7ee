// Tags with several values in one field, written by mutagen into files that
// ffmpeg makes: an APEv2 item and an MP4 atom give their first value, as an
// ID3v2 frame does, not the values joined.
#include "tags/tags.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Each row holds the ffmpeg arguments and the Python script that make one file, and the texts and
// numbers expected from it. The test runs the two commands in a temporary folder and then reads
// the result with ReadFileTags by its bare name. It therefore needs a shell, ffmpeg with the
// encoders named in the rows, and mutagen installed for /usr/bin/python3.
struct SeveralCase {
    const char* label;
    const char* name;
    TFileKind kind;
    const char* audio;   // ffmpeg's arguments after the input
    const char* tagger;  // Python with mutagen; the file is sys.argv[1]
    TrackTexts texts;
    // A number the tag does not give is expected as 0: the disc "2" of the last row has no total,
    // while its track "7/9" gives 7 and 9.
    std::uint32_t trackNumber, tracks, discNumber, discs;
};

class SeveralValues : public testing::TestWithParam<SeveralCase> {};

TEST_P(SeveralValues, GiveTheFirst)
{
    const SeveralCase& c = GetParam();
    test::TempFolder folder;
    const fs::path file = folder.path / c.name;
    // One second of a generated tone, so no sample file is needed. With -nostdin ffmpeg leaves the
    // test's own input alone, and the container follows from the extension in the row's name.
    const std::string make = "ffmpeg -nostdin -v error -f lavfi -i sine=duration=1 " +
                             std::string(c.audio) + " '" + file.string() + "'";
    // Without the file nothing below means anything, so a failed command ends the test and prints
    // itself.
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const fs::path script = folder.path / "tag.py";
    // The script goes through a file because the rows are full of single quotes, which would end a
    // quoted argument of the shell. The import is added here for the sys.argv[1] that each row
    // uses.
    test::WriteFile(script, std::string("import sys\n") + c.tagger + "\n");
    const std::string tag = "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'";
    ASSERT_EQ(std::system(tag.c_str()), 0) << tag;

    // ReadFileTags gets a name without a folder, so the current folder must be set before the
    // call.
    test::CurrentFolder inside(folder.path);
    const TagAnswer answer = ReadFileTags(c.name, c.kind, TagCharset::Auto);
    // A failure reported by the reader shows up here, apart from texts that were merely read
    // wrongly.
    EXPECT_EQ(answer.failure, "");
    EXPECT_EQ(answer.texts, c.texts);
    EXPECT_EQ(answer.numbers.trackNumber, c.trackNumber);
    EXPECT_EQ(answer.numbers.trackCount, c.tracks);
    EXPECT_EQ(answer.numbers.discNumber, c.discNumber);
    EXPECT_EQ(answer.numbers.discCount, c.discs);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, SeveralValues,
    testing::Values(
        SeveralCase{"ApeItems", "ape.mp3", TFileKind::MPEG, "-c:a libmp3lame -write_id3v2 0",
                    "from mutagen.apev2 import APEv2\n"
                    "t = APEv2()\n"
                    "t['Title'] = ['Группа крови', 'Blood Type']\n"
                    "t['Artist'] = ['Кино', 'Виктор Цой']\n"
                    "t['Album'] = ['Группа крови']\n"
                    "t['Genre'] = ['Rock', 'Post-punk']\n"
                    "t['Track'] = '3/12'\n"
                    "t['Disc'] = '1/2'\n"
                    "t.save(sys.argv[1])",
                    {"Группа крови", "Кино", "Группа крови", "Rock"}, 3, 12, 1, 2},
        SeveralCase{"Mp4Atoms", "atoms.m4a", TFileKind::AAC, "-c:a aac",
                    "from mutagen.mp4 import MP4\n"
                    "f = MP4(sys.argv[1])\n"
                    "f['\\xa9nam'] = ['Группа крови', 'Blood Type']\n"
                    "f['\\xa9ART'] = ['Кино', 'Виктор Цой']\n"
                    "f['\\xa9alb'] = ['Группа крови']\n"
                    "f['\\xa9gen'] = ['Rock', 'Post-punk']\n"
                    "f['trkn'] = [(3, 12)]\n"
                    "f['disk'] = [(1, 2)]\n"
                    "f.save()",
                    {"Группа крови", "Кино", "Группа крови", "Rock"}, 3, 12, 1, 2},
        // An ID3v2.4 frame of several values, for comparison.
        SeveralCase{"Id3v2Frames", "frames.mp3", TFileKind::MPEG, "-c:a libmp3lame",
                    "from mutagen.id3 import ID3, TIT2, TPE1, TRCK, TPOS\n"
                    "t = ID3()\n"
                    "t.add(TPE1(encoding=3, text=['Кино', 'Виктор Цой']))\n"
                    "t.add(TIT2(encoding=3, text=['Кукушка']))\n"
                    "t.add(TRCK(encoding=3, text=['7/9']))\n"
                    "t.add(TPOS(encoding=3, text=['2']))\n"
                    "t.save(sys.argv[1])",
                    {"Кукушка", "Кино", "", ""}, 7, 9, 2, 0}),
    [](const testing::TestParamInfo<SeveralCase>& info) { return info.param.label; });
// clang-format on

}  // namespace
}  // namespace drumo
