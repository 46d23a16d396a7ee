/*
 * Compares the database and the card in both directions: each track's location becomes a path to
 * look up, and the paths gathered on the way then show which music files no track names.
 */
#include "itdb/check.h"

#include <unordered_set>

namespace drumo {

std::string LocationPath(std::string_view location)
{
    if (location.empty() || location[0] != ':')
        return {};
    std::string path;
    std::string_view rest = location.substr(1);
    for (;;) {
        const std::size_t colon = rest.find(':');
        const std::string_view part = rest.substr(0, colon);
        // The length 3 keeps the NUL in the searched set, where a plain literal would end before
        // it. The empty-part test also rejects ":" alone and a trailing colon, as in ":a:".
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
            return {};
        path.append(part);
        if (colon == std::string_view::npos)
            return path;
        path += '/';
        rest.remove_prefix(colon + 1);
    }
}

CheckOutcome DecideCheck(const std::optional<DatabaseReading>& reading,
                         std::span<const std::string> musicFiles,
                         const std::function<bool(const std::string& path)>& fileExists)
{
    CheckOutcome outcome;
    // The outcome keeps its default CheckNoDatabase here, and no music file is reported as
    // unlisted.
    if (!reading || !WellFormed(*reading))
        return outcome;
    std::unordered_set<std::string> listed;
    bool allFound = true;
    for (const ReadTrack& track : reading->tracks) {
        std::string path = LocationPath(track.location);
        const bool found = !path.empty() && fileExists(path);
        outcome.found.push_back(found);
        allFound = allFound && found;
        if (!path.empty())
            listed.insert(std::move(path));
    }
    for (const std::string& file : musicFiles)
        if (!listed.contains(file))
            outcome.unlisted.push_back(file);
    // With no tracks and no music files allFound is still true, so an empty card agrees.
    outcome.exitCode = allFound && outcome.unlisted.empty() ? CheckAgrees : CheckDiffers;
    return outcome;
}

}  // namespace drumo
