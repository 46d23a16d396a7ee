// What a check of the card finds: the database's reading held against the
// card's files, as plain data (what is shown of it and how is the caller's).
#pragma once

#include "itdb/read.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drumo {

// The check's exit codes.
inline constexpr int CheckAgrees = 0;   // every location exists, every music file is listed
inline constexpr int CheckDiffers = 1;  // a location names no file, or a music file is not listed
inline constexpr int CheckNoDatabase = 3;  // no database, or one that is not well formed

// The path below the card's root that a track's location names, with "/"
// between its parts: ":Кино:Группа крови.mp3" is "Кино/Группа крови.mp3",
// ":iTunes:iTunes_Control:Music:F00:ABCD.mp3" is
// "iTunes/iTunes_Control/Music/F00/ABCD.mp3". Empty when the location
// names no file on the card: no ":" first, an empty part, a part "." or
// "..", a part holding "/", "\" or a NUL byte, so that no location leads
// out of the card's folder.
std::string LocationPath(std::string_view location);

struct CheckOutcome {
    // Per track of the reading, in its order: whether the file it names is
    // on the card. Empty when the database is missing or not well formed.
    std::vector<bool> found;
    // The music files that no track lists, in the order given.
    std::vector<std::string> unlisted;
    int exitCode = CheckNoDatabase;
};

// Decides the check. `reading` is the card's database read (nullopt: there
// is no database file); `musicFiles` the music files on the card, as paths
// below its root with "/" between folders ("song.mp3", "Кино/Песня.mp3");
// `fileExists` tells whether such a path names a file on the card, asked
// once for each track whose location names a path. A track lists a music
// file when its location's path is the file's path, byte for byte.
CheckOutcome DecideCheck(const std::optional<DatabaseReading>& reading,
                         std::span<const std::string> musicFiles,
                         const std::function<bool(const std::string& path)>& fileExists);

}  // namespace drumo
