// Reads a database file back with libgpod, a third-party reader of the
// format, and hands over what it saw as plain data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drumo::test {

struct GpodTrack {
    std::uint32_t id = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::string genre;
    std::string fileType;
    std::string location;  // as stored, with ":" separators
    // libgpod drops a string that is not valid UTF-8: the field stays unset
    // and reads here as empty, with these flags false.
    bool titleSet = false;
    bool locationSet = false;
    std::uint32_t length = 0;  // the song's length in milliseconds
    std::uint32_t size = 0;    // the file's, in bytes
    std::uint32_t trackNumber = 0;
    std::uint32_t tracks = 0;
    std::uint32_t year = 0;
    std::uint32_t bitRate = 0;     // kbit/s
    std::uint32_t sampleRate = 0;  // Hz, as libgpod takes it from offset 60
    std::uint32_t discNumber = 0;
    std::uint32_t discs = 0;
};

struct GpodPlaylist {
    std::string name;
    bool master = false;
    bool podcasts = false;
    std::vector<std::string> memberTitles;  // in playlist order
    std::vector<std::uint32_t> memberIds;   // the same members' track ids
};

struct GpodDatabase {
    std::vector<GpodTrack> tracks;  // in database order
    std::vector<GpodPlaylist> playlists;
};

// Parses the file at `path`. Returns false and sets `error` to libgpod's
// message when it cannot read the file.
bool ReadWithGpod(const std::string& path, GpodDatabase& database, std::string& error);

// A track as libgpod is given it to write; an empty text is left unset.
struct GpodTrackToWrite {
    std::string title;
    std::string artist;
    std::string album;
    std::uint32_t length = 0;  // milliseconds
    std::string location;      // with ":" separators
};

// The file that libgpod finds on the card at `card` for each track of the
// database at `path`, in database order (itdb_filename_on_ipod: the location
// with "/" for ":", below the card, each part matched as libgpod matches it);
// an empty text where it finds none. False, with libgpod's message in
// `error`, when it cannot read the database.
bool FilesFoundByGpod(const std::string& path, const std::string& card,
                      std::vector<std::string>& files, std::string& error);

// Writes a database with libgpod for the card folder `card`, whose folder
// iTunes/iTunes_Control/iTunes must exist: the layout of the phones, for
// which libgpod writes big-endian with UTF-8 texts. The tracks go into the
// master playlist in their order. Returns the path of the file written, or
// an empty path with libgpod's message in `error`.
std::string WriteWithGpod(const std::string& card, const std::vector<GpodTrackToWrite>& tracks,
                          std::string& error);

}  // namespace drumo::test
