// Presses in card folders whose entries have awkward names: control
// characters, bytes that are not UTF-8, names of the longest length a folder
// entry can have, links and folders named like songs, and folders of 100,000
// entries. Each database file is compared whole with the database composed
// from the record tables for the names the scan must take, and is read back
// with libgpod.
#include "output/press.h"
#include "tests/support/expected_image.h"
#include "tests/support/gpod_reader.h"
#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Which search of the scan a name must be taken by, if any.
enum class Pass { None, Mpeg, Aac };

// ---------------------------------------------------------------------------
// Pressing and checking.

std::string Printable(const std::string& name)
{
    std::string shown;
    for (const unsigned char c : name) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[c >> 4];
            shown += digits[c & 0xF];
        }
    }
    return shown;
}

// Whether `text` is well-formed UTF-8: every sequence complete, no stray
// continuation byte, no overlong form, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t point = 0, least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The table the scan must fill: the folder's readdir listing cut down to the
// names of the MPEG pass, then those of the AAC pass, 25 at most.
std::vector<std::string> ExpectedTable(const fs::path& card,
                                       const std::function<Pass(const std::string&)>& passOf)
{
    const std::vector<std::string> listing = test::DirectoryOrder(card);
    std::vector<std::string> table;
    for (const Pass pass : {Pass::Mpeg, Pass::Aac}) {
        for (const std::string& name : listing) {
            if (table.size() < 25 && passOf(name) == pass)
                table.push_back(name);
        }
    }
    return table;
}

// Presses in `card` and checks the database file byte for byte, then what
// libgpod reads from it. Returns the expected table.
std::vector<std::string> PressAndCheck(const fs::path& card,
                                       const std::function<Pass(const std::string&)>& passOf)
{
    const std::vector<std::string> table = ExpectedTable(card, passOf);
    const int descriptors = test::OpenDescriptorCount();
    {
        test::CurrentFolder inside(card);
        CreateDatabase();
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);

    const fs::path database = test::DatabaseFileIn(card);
    const test::Bytes file = test::ReadFile(database);
    if (table.empty()) {
        EXPECT_TRUE(file.empty()) << "no song: the database file is empty";
        return table;
    }
    EXPECT_TRUE(test::SameBytes(file, test::ExpectedImage(table)));

    // libgpod keeps every string of valid UTF-8 as it is; a string that is
    // not valid UTF-8 it drops, leaving the title or the location unset,
    // while it still reads the track with its other strings and lists it in
    // the playlist. The raw bytes of such a name are checked in the file.
    test::GpodDatabase read;
    std::string error;
    EXPECT_TRUE(test::ReadWithGpod(database.string(), read, error)) << error;
    EXPECT_EQ(read.tracks.size(), table.size());
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < std::min(read.tracks.size(), table.size()); ++i) {
        const test::GpodTrack& track = read.tracks[i];
        const std::string& name = table[i];
        SCOPED_TRACE("track " + std::to_string(i + 1) + ": " + Printable(name));
        ids.push_back(static_cast<std::uint32_t>(177 + 2 * i));
        EXPECT_EQ(track.id, ids.back());
        const bool utf8 = IsUtf8(name);
        EXPECT_EQ(track.titleSet, utf8);
        EXPECT_EQ(track.locationSet, utf8);
        if (utf8) {
            EXPECT_EQ(track.title, name);
            EXPECT_EQ(track.location, ":" + name);
        }
        EXPECT_EQ(track.artist, "ASD");
        EXPECT_EQ(track.album, "QEV Company prog");
        EXPECT_EQ(track.genre, "Genre");
        EXPECT_EQ(track.fileType, test::KindOfName(name) == test::Kind::Mpeg ? "MPEG audio file"
                                                                             : "ACC audio file");
    }
    EXPECT_EQ(read.playlists.size(), 1u);
    for (const test::GpodPlaylist& playlist : read.playlists) {
        EXPECT_TRUE(playlist.master);
        EXPECT_EQ(playlist.name, "DRUMO TRANS");
        EXPECT_EQ(playlist.memberIds, ids);
    }
    return table;
}

// ---------------------------------------------------------------------------
// A few awkward entries.

enum class EntryType { File, Folder, DanglingLink, LinkToItself };

struct Entry {
    std::string name;
    Pass pass;
    EntryType type = EntryType::File;
};

struct BadNamesCase {
    const char* label;
    std::vector<Entry> entries;  // created in this order
};

void PrintTo(const BadNamesCase& c, std::ostream* out)
{
    *out << c.label;
}

void Create(const fs::path& folder, const Entry& entry)
{
    const fs::path path = folder / entry.name;
    switch (entry.type) {
    case EntryType::File: test::WriteFile(path, "not really music"); break;
    case EntryType::Folder:
        // Only the folder's own name counts; the scan never looks inside.
        fs::create_directory(path);
        test::WriteFile(path / "inside.mp3");
        break;
    case EntryType::DanglingLink: fs::create_symlink("no such file.mp3", path); break;
    case EntryType::LinkToItself: fs::create_symlink(entry.name, path); break;
    }
}

// A name of exactly `length` bytes: `unit` repeated, then ASCII filler up to
// the extension.
std::string Longest(const std::string& unit, const std::string& extension, std::size_t length = 255)
{
    std::string name;
    while (name.size() + unit.size() + extension.size() <= length)
        name += unit;
    name.append(length - name.size() - extension.size(), 'x');
    return name + extension;
}

std::vector<BadNamesCase> BadNamesCases()
{
    const std::string ya = "\xD1\x8F";              // Cyrillic small ya, 2 bytes
    const std::string zhe = "\xD0\x96";             // Cyrillic capital zhe, 2 bytes
    const std::string note = "\xE2\x99\xAB";        // beamed eighth notes, 3 bytes
    const std::string guitar = "\xF0\x9F\x8E\xB8";  // guitar, 4 bytes
    // clang-format off
    return {
        {"NewlineAndTab",
         {{"line\nbreak.mp3", Pass::Mpeg},
          {"\n.mp3", Pass::Mpeg},
          {"tab\there.m4a", Pass::Aac},
          {"\t\t.m4a", Pass::Aac},
          {"ends in a newline.mp3\n", Pass::None},
          {"ends in a tab.m4a\t", Pass::None}}},
        {"OtherControlBytes",
         {{"cr\r.mp3", Pass::Mpeg},
          {"\x01\x02\x03\x7F.mp3", Pass::Mpeg},
          {"esc\x1B[31mred\x1B[0m.m4a", Pass::Aac},
          {"bell\a.m4a", Pass::Aac}}},
        {"NotUtf8",
         {{"caf\xE9.mp3", Pass::Mpeg},                            // Latin-1
          {"caf\xC3\xA9.mp3", Pass::Mpeg},                        // UTF-8, for contrast
          {"\xCF\xF0\xE8\xE2\xE5\xF2.mp3", Pass::Mpeg},           // Windows-1251
          {"\xFF\xFE\xFD.m4a", Pass::Aac},                        // never in UTF-8
          {"overlong \xC0\xAF.m4a", Pass::Aac},                   // overlong "/"
          {"\x80 lone continuation.mp3", Pass::Mpeg},
          {"cut short \xD0.m4a", Pass::Aac},                      // first byte of two
          {"surrogate \xED\xA0\x80.mp3", Pass::Mpeg}}},
        {"SeparatorsAndWildcards",
         {{"a:b:c.mp3", Pass::Mpeg},
          {"back\\slash.m4a", Pass::Aac},
          {"*?.mp3", Pass::Mpeg},
          {"quote\"s.m4a", Pass::Aac},
          {".mp3", Pass::Mpeg},
          {".m4a", Pass::Aac}}},
        {"LongestAscii",
         {{Longest("n", ".mp3"), Pass::Mpeg},
          {Longest("a", ".m4a"), Pass::Aac},
          {Longest("M", ".MP3"), Pass::Mpeg}}},
        {"LongestMultiByte",
         {{Longest(ya, ".mp3"), Pass::Mpeg},
          {Longest(zhe, ".m4a"), Pass::Aac},
          {Longest(note, ".mp3"), Pass::Mpeg},
          {Longest(guitar, ".m4a"), Pass::Aac}}},
        {"LinksNamedLikeSongs",
         {{"gone.mp3", Pass::Mpeg, EntryType::DanglingLink},
          {"gone too.m4a", Pass::Aac, EntryType::DanglingLink},
          {"loop.mp3", Pass::Mpeg, EntryType::LinkToItself},
          {"real.m4a", Pass::Aac}}},
        {"FoldersNamedLikeSongs",
         {{"album.mp3", Pass::Mpeg, EntryType::Folder},
          {"album.m4a", Pass::Aac, EntryType::Folder},
          {"song.mp3", Pass::Mpeg}}},
    };
    // clang-format on
}

class BadNames : public testing::TestWithParam<BadNamesCase> {};

TEST_P(BadNames, DatabaseIsTheComposedOneAndGpodReadsTheNamesBack)
{
    const BadNamesCase& c = GetParam();
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    std::map<std::string, Pass> passes;
    for (const Entry& entry : c.entries) {
        Create(card.path, entry);
        passes[entry.name] = entry.pass;
    }
    // Every entry was made under its exact name, next to the "iTunes" folder.
    ASSERT_EQ(test::DirectoryOrder(card.path).size(), c.entries.size() + 1);

    const std::vector<std::string> table = PressAndCheck(card.path, [&](const std::string& name) {
        const auto found = passes.find(name);
        return found != passes.end() ? found->second : Pass::None;
    });

    std::size_t songs = 0;
    for (const Entry& entry : c.entries)
        songs += entry.pass != Pass::None ? 1 : 0;
    EXPECT_EQ(table.size(), songs);
}

INSTANTIATE_TEST_SUITE_P(Names, BadNames, testing::ValuesIn(BadNamesCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------
// Folders of 100,000 entries.

// Entries named "<prefix><number><suffix>", the number running 1..count.
struct Group {
    const char* prefix;
    const char* suffix;
    int count;
    Pass pass;
};

struct CrowdCase {
    const char* label;
    std::vector<Group> groups;
};

void PrintTo(const CrowdCase& c, std::ostream* out)
{
    *out << c.label;
}

// Creates empty files with one open and one close each.
void CreateEmptyFiles(const fs::path& folder, const std::vector<std::string>& names)
{
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        throw std::system_error(errno, std::generic_category(), "open " + folder.string());
    for (const std::string& name : names) {
        const int fd = openat(dir, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int error = errno;
            close(dir);
            throw std::system_error(error, std::generic_category(), "create " + name);
        }
        close(fd);
    }
    close(dir);
}

class HundredThousandEntries : public testing::TestWithParam<CrowdCase> {};

TEST_P(HundredThousandEntries, DatabaseIsTheComposedOneForTheFirstSongsInDirectoryOrder)
{
    const CrowdCase& c = GetParam();
    test::TempFolder card;
    test::MakeDatabaseFolders(card.path);
    std::vector<std::string> names;
    std::unordered_map<std::string, Pass> passes;
    for (const Group& group : c.groups) {
        for (int i = 1; i <= group.count; ++i) {
            std::string name = group.prefix + std::to_string(i) + group.suffix;
            passes.emplace(name, group.pass);
            names.push_back(std::move(name));
        }
    }
    ASSERT_EQ(names.size(), 100000u);
    CreateEmptyFiles(card.path, names);

    const std::vector<std::string> table = PressAndCheck(card.path, [&](const std::string& name) {
        const auto found = passes.find(name);
        return found != passes.end() ? found->second : Pass::None;
    });

    std::size_t songs = 0;
    for (const Group& group : c.groups)
        songs += group.pass != Pass::None ? static_cast<std::size_t>(group.count) : 0;
    EXPECT_EQ(table.size(), std::min<std::size_t>(25, songs));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Folders, HundredThousandEntries,
    testing::Values(
        // Near misses of both patterns: the database is empty.
        CrowdCase{"NoneAreSongs",
                  {{"entry ", ".mp3.txt", 25000, Pass::None},
                   {"entry ", ".mp", 25000, Pass::None},
                   {"entry ", ".m4a~", 25000, Pass::None},
                   {"entry ", "mp3", 25000, Pass::None}}},
        // Only the first 25 MPEG names are read; no AAC name gets a slot.
        CrowdCase{"AllAreSongs",
                  {{"song ", ".mp3", 50000, Pass::Mpeg}, {"tune ", ".m4a", 50000, Pass::Aac}}},
        CrowdCase{"AllAreAacSongs", {{"tune ", ".m4a", 100000, Pass::Aac}}},
        // Both searches read through every entry to find the few songs.
        CrowdCase{"TwentySongsAmongThem",
                  {{"note ", ".txt", 99980, Pass::None},
                   {"song ", ".mp3", 10, Pass::Mpeg},
                   {"tune ", ".m4a", 10, Pass::Aac}}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

}  // namespace
}  // namespace drumo
