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

}  // namespace drumo::test
