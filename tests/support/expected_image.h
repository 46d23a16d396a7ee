// Hand-written expectations of database images, independent of the image
// builder: each record is a list of fields at offsets counted from its tag,
// placed at an absolute offset of the image; every byte that no field gives
// a value is zero. ComposeDatabase lays the whole database down for any list
// of names from the record tables alone.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drumo::test {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// Vocabulary of the expectations.

Bytes Text(std::string_view text);
Bytes Hex(std::initializer_list<std::uint8_t> bytes);
Bytes B8(std::uint8_t value);
// Unsigned 32-bit, most significant byte first.
Bytes B32(std::uint32_t value);

// A field at an offset counted from the record's first tag byte.
struct Field {
    std::size_t offset;
    Bytes bytes;
};

// A record placed at an absolute offset of the image.
struct Record {
    std::size_t at;
    std::vector<Field> fields;
};

enum class Kind { Mpeg, Aac };

// ---------------------------------------------------------------------------
// The records, field by field.

Record DatabaseHeader(std::uint32_t total);
Record Dataset(std::size_t at, std::uint32_t total, std::uint32_t type);
Record TrackList(std::size_t at, std::uint32_t count);
Record TrackItem(std::size_t at, Kind kind, std::uint32_t size, std::uint32_t id,
                 std::uint32_t serial);
// A string record; `total` is written out by the caller, the text length
// is the text's own.
Record String(std::size_t at, std::uint32_t type, std::uint32_t total, std::string_view text);
Record PlaylistList(std::size_t at);
Record Playlist(std::size_t at, std::uint32_t total, std::uint32_t items);
Record PlaylistTitle(std::size_t at);
Record ViewRecord(std::size_t at);
Record IndexRecord(std::size_t at, std::uint8_t sortKind, std::uint8_t count);
Record PlaylistItem(std::size_t at, std::uint32_t position, std::uint32_t id, Kind kind);
Record PositionRecord(std::size_t at, std::uint32_t position);

// ---------------------------------------------------------------------------
// Composition and comparison.

// The expected image: `length` zero bytes with the records' fields stored in
// them. Fields that reach past the end or overlap each other are mistakes of
// the expectation itself and fail the test.
Bytes Compose(std::size_t length, const std::vector<Record>& records);

// Compares actual bytes with the expected ones, naming the first few offsets
// that differ.
testing::AssertionResult SameBytes(std::span<const std::uint8_t> actual,
                                   std::span<const std::uint8_t> expected);

// ---------------------------------------------------------------------------
// Whole databases for any list of names.

struct ExpectedTrack {
    std::string name;
    Kind kind;
    // The texts read from the file's tags; an empty one is the fixed text
    // (the name for the title).
    std::string title = {};
    std::string artist = {};
    std::string album = {};
    std::string genre = {};
    // Fields of the track item read from the file (--tags), each in place
    // of the fixed one at its offset, if any.
    std::vector<Field> numbers = {};
};

struct ExpectedDatabase {
    std::size_t length = 0;
    std::vector<Record> records;
};

// The kind a name ending in "3" (MPEG) or "a" (AAC) stands for. Any other
// ending has no kind of its own and fails the test: give the kind by hand.
Kind KindOfName(std::string_view name);

// Every record of the database for tracks 1..n (1 <= n <= 255) in this order:
// the header, the track dataset with one item and six string records per
// track, then the playlist datasets of type 3 and type 2. Offsets and
// lengths follow from the names' byte lengths and kinds alone.
ExpectedDatabase ComposeDatabase(const std::vector<ExpectedTrack>& tracks);

// The bytes of that database, each name's kind taken from its last byte.
Bytes ExpectedImage(const std::vector<std::string>& names);
Bytes ExpectedImage(const std::vector<ExpectedTrack>& tracks);

}  // namespace drumo::test
