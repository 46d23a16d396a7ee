// Reading a database file back: the tracks it lists, as far as the bytes
// make sense. The reader follows the format's own lengths (every record
// where the one before says it ends, every record inside the one that
// encloses it), skips datasets and records it does not know, and never reads
// past the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace drumo {

struct ReadTrack {
    std::uint32_t number = 0;      // its place in the track list, from 1
    std::uint32_t identifier = 0;  // what the playlist items refer to
    std::string title;             // UTF-8 (a UTF-16 text is converted);
    std::string artist;            // empty where the track has no such
    std::string album;             // string record
    std::uint32_t length = 0;      // the song's length in milliseconds
    std::string location;          // ":" before each folder and the name

    bool operator==(const ReadTrack&) const = default;
};

// Where a database stops making sense.
enum class ReadFault {
    None,
    Empty,            // the file holds no byte
    NotADatabase,     // no big-endian database header at offset 0
    PastTheEnd,       // a record reaches past the bytes or past its enclosing record
    BadLength,        // a header length shorter than the record needs, or beyond its total
    NoTrackList,      // the track dataset holds no track list
    WrongTrackCount,  // the track list's count differs from the track items that follow it
    BadString,        // a string record's text reaches past the record
    NoTrackDataset,   // the database holds no dataset of tracks
};

struct DatabaseReading {
    // The tracks in the order of the track list; when the database is not
    // well formed, the ones read before the fault.
    std::vector<ReadTrack> tracks;
    ReadFault fault = ReadFault::None;
    // The offset of the record that stops making sense, and its name as the
    // format spells it ("mhit"; the stored tag reversed, "?" for a byte
    // that is no printable ASCII letter or digit). With ReadFault::Empty the
    // offset is 0 and the name empty.
    std::size_t faultOffset = 0;
    std::string faultRecord;
};

// Reads the database in `bytes` (the whole file).
DatabaseReading ReadDatabase(std::span<const std::uint8_t> bytes);

// Whether the reading found no fault.
bool WellFormed(const DatabaseReading& reading);

}  // namespace drumo
