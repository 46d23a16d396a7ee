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
};

struct GpodPlaylist {
    std::string name;
    bool master = false;
    bool podcasts = false;
    std::vector<std::string> memberTitles;  // in playlist order
};

struct GpodDatabase {
    std::vector<GpodTrack> tracks;  // in database order
    std::vector<GpodPlaylist> playlists;
};

// Parses the file at `path`. Returns false and sets `error` to libgpod's
// message when it cannot read the file.
bool ReadWithGpod(const std::string& path, GpodDatabase& database, std::string& error);

}  // namespace drumo::test
