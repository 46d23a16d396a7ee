// Presses with --tags over files that make TagLib fail as a damaged
// download would (Linux): 60,000 nested moov atoms (TagLib's atom parser
// recurses until the stack ends), a sparse 1 GB .mp3 without a tag (TagLib
// reads all of it for one) and an ID3v2.4 title frame of 512 MB of
// compressed text in half a megabyte. Each ends in the tag reader, within
// its limits; the press completes, the database is written, the other
// file's tags are read and each hostile file keeps the fixed texts.
#include "output/press_report.h"
#include "tests/support/tag_reader.h"
#include "tests/support/tagged_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace drumo {
namespace {

namespace fs = std::filesystem;

std::string BE32(std::uint32_t n)
{
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
}

std::string Synchsafe(std::uint32_t n)
{
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
            static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}

// `depth` moov atoms, each the only child of the one before.
std::string NestedMoov(std::uint32_t depth)
{
    std::string bytes;
    bytes.reserve(depth * 8);
    for (std::uint32_t level = 0; level < depth; ++level)
        bytes += BE32(8 * (depth - level)) + "moov";
    return bytes;
}

// An ID3v2.4 tag whose TIT2 frame is compressed (flags: compression and
// data length indicator): UTF-8 text of `megabytes` MB of "a", deflated.
std::string CompressedTitleBomb(unsigned megabytes)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string input(1 << 20, 'a');
    std::string compressed;
    char out[1 << 16];
    auto pump = [&](const char* data, std::size_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    const char encoding = 3;  // UTF-8
    pump(&encoding, 1, Z_NO_FLUSH);
    for (unsigned m = 0; m < megabytes; ++m)
        pump(input.data(), input.size(), m + 1 == megabytes ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&stream);
    // The data length indicator can say no more than 2^28 - 1.
    const std::string data = Synchsafe(0x0FFFFFFF) + compressed;
    const std::string frame = "TIT2" + Synchsafe(static_cast<std::uint32_t>(data.size())) +
                              std::string("\0\x09", 2) + data;
    return "ID3" + std::string("\x04\0\0", 3) +
           Synchsafe(static_cast<std::uint32_t>(frame.size())) + frame;
}

// The sanitizers' reports of the reader on these files (TagLib's faults, not
// ours) go to the test's own folder; the sanitized suite lets no memory limit
// of the address space reach the reader, so theirs holds it here.
struct ReaderSanitizerReports {
    std::string asan;
    std::string ubsan;
    explicit ReaderSanitizerReports(const fs::path& folder)
    {
        const char* a = std::getenv("ASAN_OPTIONS");
        const char* u = std::getenv("UBSAN_OPTIONS");
        asan = a != nullptr ? a : "";
        ubsan = u != nullptr ? u : "";
        setenv("ASAN_OPTIONS",
               (asan + ":hard_rss_limit_mb=1024:log_path=" + (folder / "asan").string()).c_str(),
               1);
        setenv("UBSAN_OPTIONS", (ubsan + ":log_path=" + (folder / "ubsan").string()).c_str(), 1);
        setenv("DRUMO_TAGS_CPU_SECONDS", "2", 1);
    }
    ~ReaderSanitizerReports()
    {
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
        unsetenv("DRUMO_TAGS_CPU_SECONDS");
    }
};

TEST(HostileTags, EachEndsInTheReaderAndTheDatabaseIsWritten)
{
    const test::TempFolder reports;
    const ReaderSanitizerReports redirected(reports.path);
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    test::WriteFile(card.path / "nested.m4a", NestedMoov(60000));
    test::WriteFile(card.path / "bomb.mp3", CompressedTitleBomb(512) + test::MpegAudio());
    test::WriteFile(card.path / "good.mp3",
                    test::MpegAudio() + test::Id3v1("Ace of Spades", "Motorhead", "", 17));
    {
        std::ofstream sparse(card.path / "sparse.mp3");
    }
    ASSERT_EQ(truncate((card.path / "sparse.mp3").c_str(), off_t{1} << 30), 0);
    ASSERT_LT(fs::file_size(card.path / "bomb.mp3"), 1u << 20);

    PressReport report;
    {
        test::CurrentFolder inside(card.path);
        CreateDatabase(PressOptions{.tags = true,
                                    .tagCharset = TagCharset::Auto,
                                    .tagReader = test::BuiltTagReader()},
                       report);
    }
    ASSERT_EQ(report.names.count, 4);
    EXPECT_GT(report.length, 0u);
    EXPECT_EQ(fs::file_size(test::DatabaseFileIn(card.path)), report.length);

    std::map<std::string, std::string> notes;
    for (const TagNote& note : report.tagNotes)
        notes[FileName(report.names, note.track)] = note.what;
    for (int k = 1; k <= report.names.count; ++k) {
        const std::string name = FileName(report.names, k);
        if (name == "good.mp3")
            EXPECT_EQ(report.texts[k - 1], (TrackTexts{"Ace of Spades", "Motorhead", "", "Rock"}));
        else  // the title its name gives, no more
            EXPECT_EQ(report.texts[k - 1], (TrackTexts{fs::path(name).stem().string(), "", "", ""}))
                << name;
        std::cout << name << ": " << (notes.count(name) ? notes[name] : "read") << "\n";
    }
    EXPECT_FALSE(notes.count("good.mp3"));
    EXPECT_TRUE(notes.count("nested.m4a"));
    EXPECT_TRUE(notes.count("bomb.mp3"));
    EXPECT_TRUE(notes.count("sparse.mp3"));
}

}  // namespace
}  // namespace drumo
