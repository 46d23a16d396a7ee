// Whole music files read for their tags: one file a row, built by hand in a
// real folder, with the four texts expected of it.
#include "tags/tags.h"

#include "tests/support/tagged_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <string>

namespace drumo {

// Each row of the table names a file, builds its bytes, and gives the character set to assume and
// the four texts expected. The parameterized test writes the file, reads it through a name table
// from inside its folder, and checks the other slots and the file's bytes as well. Separate tests
// fill the whole table and try names that must not be opened as files. This printer stands outside
// the unnamed namespace, beside TrackTexts, so that GoogleTest finds it by argument-dependent
// lookup and shows texts in a failure.
void PrintTo(const TrackTexts& t, std::ostream* out)
{
    *out << "{\"" << t.title << "\", \"" << t.artist << "\", \"" << t.album << "\", \"" << t.genre
         << "\"}";
}

namespace {

namespace fs = std::filesystem;
using test::Encoding;
using test::TextFrame;

// Russian as old tags hold it: code page 1251 bytes.
const std::string kGruppaKroviCp1251 = "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8";
// In code page 1251 these four bytes spell "Кино", in Latin-1 "Êèíî". The row Id3v1ForcedLatin1
// expects the second reading of the very same bytes.
const std::string kKinoCp1251 = "\xCA\xE8\xED\xEE";

// One row of the table. The extension in the name matters as much as the bytes: ID3 tags in an
// .m4a, or MP4 atoms in an .mp3, are expected to give nothing.
struct TagCase {
    const char* label;
    std::string name;
    std::function<void(const fs::path&)> make;  // makes the file at the path
    // Bears on 8-bit text alone. Rows with UTF-16, UTF-8 or MP4 texts force a character set that
    // does not fit them, and still expect the text unharmed.
    TagCharset charset;
    TrackTexts expected;
};

// Without this GoogleTest would print the raw bytes of the row, function object included.
void PrintTo(const TagCase& c, std::ostream* out)
{
    *out << c.label;
}

// The lambda keeps its own copy of the bytes, because it runs long after this function has
// returned, when the test calls make.
std::function<void(const fs::path&)> Bytes(std::string bytes)
{
    return [bytes](const fs::path& file) { test::WriteFile(file, bytes); };
}

// Puts tags where each format has its place: ID3v2 in front of the audio, APE and ID3v1 behind it.
// With both behind, ID3v1 comes last, since it is looked for in the final 128 bytes.
std::function<void(const fs::path&)> Mpeg(std::string before, std::string after = {})
{
    return Bytes(before + test::MpegAudio() + after);
}

std::string Id3v23(const std::vector<TextFrame>& frames)
{
    return test::Id3v2(3, frames);
}

// UTF-8 and UTF-16BE without a byte-order mark exist as frame encodings only from version 2.4, so
// the rows that use them build their tags here.
std::string Id3v24(const std::vector<TextFrame>& frames)
{
    return test::Id3v2(4, frames);
}

// Fills up with 'x' to the given size in bytes; a text already that long comes back as it is.
// "song 1 " with a size of 12 becomes "song 1 xxxxx".
std::string Padded(std::string text, std::size_t size)
{
    while (text.size() < size)
        text += 'x';
    return text;
}

// The plain TEST cases further down share this name but not this class. The parameterized ones are
// registered as Files/ReadingTags, so the two suites do not clash.
class ReadingTags : public testing::TestWithParam<TagCase> {};

TEST_P(ReadingTags, GivesTheFourTexts)
{
    const TagCase& c = GetParam();
    test::TempFolder folder;
    const fs::path file = folder.path / test::NamePath(c.name);
    c.make(file);
    // The row named Folder makes a directory, which has no bytes to compare, so the check for
    // changes is left out there.
    const bool regular = fs::is_regular_file(file);
    // Taken before the read, to be compared with the file afterwards.
    const auto before = regular ? test::ReadFile(file) : std::vector<std::uint8_t>{};

    // One slot in use; the others stay unset.
    NameTable names;
    names.slots[0] = c.name;
    names.count = 1;
    // Declared outside the block so that the result outlives the change of folder, which is needed
    // for the read alone.
    TrackTextTable texts;
    {
        // The table holds bare names, which are looked up in the current folder.
        test::CurrentFolder inside(folder.path);
        texts = ReadTrackTexts(names, c.charset);
    }
    EXPECT_EQ(texts[0], c.expected);
    // Slots past the count must stay empty, so that one file's texts do not spill into another's
    // place.
    for (std::size_t k = 1; k < texts.size(); ++k)
        EXPECT_EQ(texts[k], TrackTexts{}) << "slot " << k;
    // Reading must leave the music file as it was, byte for byte.
    if (regular) {
        EXPECT_EQ(test::ReadFile(file), before) << "the file was changed";
    }
}

// This table must stay below the two code page 1251 strings: objects of one source file are
// initialized in the order of their definitions, and the rows copy those strings. Genres are given
// by number in places: ID3v1 counts from 0, so 0 is Blues and 17 is Rock, while the MP4 atom
// counts from 1 and has Rock at 18.
const TagCase kCases[] = {
    // Nothing to read: every text stays empty (the builder's fixed texts).
    {"NoTag", "plain.mp3", Mpeg(""), TagCharset::Auto, {}},
    {"EmptyFile", "empty.mp3", Bytes(""), TagCharset::Auto, {}},
    {"Garbage", "garbage.mp3", Bytes(std::string(5000, '\x5A') + "ID3\x03"), TagCharset::Auto, {}},
    {"Folder", "folder.mp3", [](const fs::path& f) { fs::create_directory(f); },
     TagCharset::Auto, {}},
    {"AacReaderForAnM4aEvenWithId3", "id3.m4a", Mpeg(test::Id3v1("Title", "", "")),
     TagCharset::Auto, {}},

    // ID3v1.
    {"Id3v1", "v1.mp3", Mpeg("", test::Id3v1("Title", "Artist", "Album", 17)), TagCharset::Auto,
     {"Title", "Artist", "Album", "Rock"}},
    {"Id3v1TextUpToNul", "v1nul.mp3",
     Mpeg("", test::Id3v1(std::string("Song\0junk", 9), "A", "B")), TagCharset::Auto,
     {"Song", "A", "B", ""}},
    {"Id3v1Cp1251", "v1ru.mp3", Mpeg("", test::Id3v1(kGruppaKroviCp1251, "\xCA\xE8\xED\xEE", "")),
     TagCharset::Auto, {"Группа крови", "Кино", "", ""}},
    {"Id3v1Latin1", "v1de.mp3", Mpeg("", test::Id3v1("Mot\xF6rhead", "Sigur R\xF3s", "")),
     TagCharset::Auto, {"Motörhead", "Sigur Rós", "", ""}},
    {"Id3v1ForcedLatin1", "v1ru-latin1.mp3", Mpeg("", test::Id3v1(kKinoCp1251, "", "")),
     TagCharset::Latin1, {"Êèíî", "", "", ""}},
    {"Id3v1ForcedCp1251", "v1de-cp1251.mp3", Mpeg("", test::Id3v1("Mot\xF6rhead", "", "")),
     TagCharset::Cp1251, {"Motцrhead", "", "", ""}},

    // ID3v2, each version and text encoding.
    {"Id3v22Latin1", "v22.mp3",
     Mpeg(test::Id3v2(2, {{"TT2", Encoding::Latin1, "Title 2.2"},
                          {"TP1", Encoding::Latin1, "Artist"},
                          {"TAL", Encoding::Latin1, "\xC1g\xE6tis byrjun"},
                          {"TCO", Encoding::Latin1, "(17)"}})),
     TagCharset::Auto, {"Title 2.2", "Artist", "Ágætis byrjun", "Rock"}},
    {"Id3v23Latin1Cp1251", "v23ru.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Latin1, kGruppaKroviCp1251},
                  {"TPE1", Encoding::Latin1, kKinoCp1251},
                  {"TALB", Encoding::Latin1, "Can\xE7\xE3o do mar"},
                  {"TCON", Encoding::Latin1, "Synthpop"}})),
     TagCharset::Auto, {"Группа крови", "Кино", "Canção do mar", "Synthpop"}},
    {"Id3v23Utf16WithBom", "v23u16.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Utf16, test::Utf16WithBom("Песня")},
                  {"TPE1", Encoding::Utf16, test::Utf16WithBom("Motörhead")}})),
     TagCharset::Cp1251, {"Песня", "Motörhead", "", ""}},
    {"Id3v24Utf16BE", "v24u16be.mp3",
     Mpeg(Id3v24({{"TIT2", Encoding::Utf16BE, test::Utf16BE("Звезда по имени Солнце")},
                  {"TALB", Encoding::Utf16BE, test::Utf16BE("\xF0\x9F\x8E\xB8 Guitar")}})),
     TagCharset::Auto, {"Звезда по имени Солнце", "", "\xF0\x9F\x8E\xB8 Guitar", ""}},
    {"Id3v24Utf8", "v24u8.mp3",
     Mpeg(Id3v24({{"TIT2", Encoding::Utf8, "Восьмиклассница"}, {"TCON", Encoding::Utf8, "17"}})),
     TagCharset::Latin1, {"Восьмиклассница", "", "", "Rock"}},
    // A frame TagLib cannot decode reads as empty, and the next tag gives it.
    {"Utf16WithoutBomFallsToId3v1", "nobom.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Utf16, test::Utf16BE("Lost")},
                  {"TPE1", Encoding::Latin1, "Kept"}}),
          test::Id3v1("From ID3v1", "Not taken", "")),
     TagCharset::Auto, {"From ID3v1", "Kept", "", ""}},
    {"UnpairedSurrogateFallsToId3v1", "surrogate.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Utf16, std::string("\xFF\xFE\x00\xD8" "A\x00", 6)}}),
          test::Id3v1("From ID3v1", "", "")),
     TagCharset::Auto, {"From ID3v1", "", "", ""}},
    // A blank ID3v2 title does not hide the ID3v1 one.
    {"BlankId3v2TitleOverId3v1", "blank.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Latin1, "   "}, {"TPE1", Encoding::Latin1, "V2 artist"}}),
          test::Id3v1("V1 title", "V1 artist", "V1 album", 0)),
     TagCharset::Auto, {"V1 title", "V2 artist", "V1 album", "Blues"}},
    // ID3v2, then APE, then ID3v1, field by field.
    {"SourcesInTurn", "all.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Latin1, "V2 title"}}),
          test::Ape({{"Title", "APE title"}, {"Artist", "APE artist"}}) +
              test::Id3v1("V1 title", "V1 artist", "V1 album", 17)),
     TagCharset::Auto, {"V2 title", "APE artist", "V1 album", "Rock"}},
    {"ApeOnly", "ape.mp3", Mpeg("", test::Ape({{"Title", "Сплин"}, {"Genre", "Rock"}})),
     TagCharset::Auto, {"Сплин", "", "", "Rock"}},
    // The cleaning: NUL, byte-order mark, controls, white space, length.
    {"Id3v23TextUpToNul", "nul-inside.mp3",
     Mpeg(Id3v23({{"TIT2", Encoding::Latin1, std::string("Before\0After\0", 13)}})),
     TagCharset::Auto, {"Before", "", "", ""}},
    {"BomControlsAndSpaces", "messy.mp3",
     Mpeg(Id3v24({{"TIT2", Encoding::Utf8, "\xEF\xBB\xBF \xC2\xA0Tab\there\x01" "end \xC2\xA0"}})),
     TagCharset::Auto, {"Tab here end", "", "", ""}},
    {"LongTextsCut", "long.mp3",
     Mpeg(Id3v24({{"TIT2", Encoding::Utf8, std::string(600, 'x')},
                  {"TPE1", Encoding::Utf8, [] {
                       // 300 letters of two bytes each in UTF-8, 600 bytes in all, well over the
                       // limit of 255.
                       std::string zhe;
                       for (int i = 0; i < 300; ++i)
                           zhe += "ж";
                       return zhe;
                   }()}})),
     TagCharset::Auto,
     {std::string(255, 'x'), [] {
          // 127 letters take 254 bytes, and a 128th would end at 256. The cut therefore falls one
          // byte short of the limit rather than through the middle of a letter, which would leave
          // invalid UTF-8.
          std::string zhe;
          for (int i = 0; i < 127; ++i)
              zhe += "ж";
          return zhe;
      }(), "", ""}},

    // MP4: the ilst atoms, never read as 8-bit text.
    {"Mp4Atoms", "song.m4a",
     Bytes(test::Mp4({{"\xA9nam", "Кукушка"}, {"\xA9" "ART", "Кино"},
                      {"\xA9" "alb", "Чёрный альбом"}, {"\xA9gen", "Rock"}})),
     TagCharset::Cp1251, {"Кукушка", "Кино", "Чёрный альбом", "Rock"}},
    {"Mp4GenreByNumber", "gnre.m4a", Bytes(test::Mp4({{"\xA9nam", " Title "}}, 18)),
     TagCharset::Auto, {"Title", "", "", "Rock"}},
    {"Mp4WithoutTags", "bare.m4a", Bytes(test::Mp4({})), TagCharset::Auto, {}},
    {"MpegReaderForAnMp3EvenWithMp4Bytes", "mp4.mp3", Bytes(test::Mp4({{"\xA9nam", "Title"}})),
     TagCharset::Auto, {}},
    // A Cyrillic file name, opened by its own name on every system.
    {"CyrillicName", "Песня.mp3", Mpeg("", test::Id3v1("Title", "", "")), TagCharset::Auto,
     {"Title", "", "", ""}},
};

// The label names each test, so labels must differ and hold nothing but letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, ReadingTags, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Fills the table to its last slot with files of both formats in turn, so that a shifted slot or a
// state kept from one file to the next would show as a wrong title.
TEST(ReadingTags, EveryFileOfTheTableInItsSlot)
{
    test::TempFolder folder;
    NameTable names;
    const char* kinds[] = {".mp3", ".m4a"};
    for (int k = 1; k <= MaxMusicFiles; ++k) {
        // Odd numbers become .m4a and even ones .mp3: number 1 is "song 1 xxxxx.m4a". The number
        // inside keeps the names distinct.
        const std::string name = Padded("song " + std::to_string(k) + " ", 12) + kinds[k % 2];
        // The content has to agree with the extension chosen above, as the extension decides which
        // reader is used.
        if (k % 2 == 0)
            test::WriteFile(folder.path / name, test::Id3v2(3, {{"TIT2", Encoding::Latin1,
                                                                 "Title " + std::to_string(k)}}) +
                                                    test::MpegAudio());
        else
            test::WriteFile(folder.path / name,
                            test::Mp4({{"\xA9nam", "Title " + std::to_string(k)}}));
        // Files are numbered from 1 and slots from 0, so file 1 sits in slot 0.
        names.slots[static_cast<std::size_t>(k - 1)] = name;
    }
    names.count = MaxMusicFiles;
    test::CurrentFolder inside(folder.path);
    const TrackTextTable texts = ReadTrackTexts(names, TagCharset::Auto);
    // Each title carries the number of its file, which ties the text to the slot and not just to
    // the table.
    for (int k = 1; k <= MaxMusicFiles; ++k)
        EXPECT_EQ(texts[static_cast<std::size_t>(k - 1)].title, "Title " + std::to_string(k));
}

#ifdef _WIN32
// A name such as "nul.mp3" stands for a device on Windows, whatever the
// folder holds: it is never read.
TEST(ReadingTags, DeviceNameIsPassedOver)
{
    test::TempFolder folder;
    NameTable names;
    // No file of this name is made, as on Windows the name alone leads to the device.
    names.slots[0] = "nul.mp3";
    names.count = 1;
    test::CurrentFolder inside(folder.path);
    EXPECT_EQ(ReadTrackTexts(names, TagCharset::Auto)[0], TrackTexts{});
}
#else
// A FIFO named like a song is never opened for reading: a press would wait
// for a writer forever.
TEST(ReadingTags, FifoIsPassedOverWithoutWaiting)
{
    test::TempFolder folder;
    // Asserted, because without the FIFO the name would lead to nothing, and the empty texts
    // expected below would prove nothing.
    ASSERT_EQ(mkfifo((folder.path / "pipe.mp3").c_str(), 0600), 0);
    // An ordinary song after the FIFO, to show that the read goes on past the slot it skips.
    test::WriteFile(folder.path / "after.mp3", test::MpegAudio() + test::Id3v1("After", "", ""));
    NameTable names;
    names.slots[0] = "pipe.mp3";
    names.slots[1] = "after.mp3";
    names.count = 2;
    test::CurrentFolder inside(folder.path);
    // Were the FIFO opened for reading, the test would hang here rather than fail, as nothing ever
    // writes to it.
    const TrackTextTable texts = ReadTrackTexts(names, TagCharset::Auto);
    EXPECT_EQ(texts[0], TrackTexts{});
    EXPECT_EQ(texts[1].title, "After");
}
#endif

}  // namespace
}  // namespace drumo
