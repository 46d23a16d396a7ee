/*
 * Parses a database file with libgpod and copies its tracks and playlists into plain structures,
 * so callers hold no libgpod memory. The parsed tree stays alive until both lists are copied and
 * is then freed whole.
 */
#include "tests/support/gpod_reader.h"

#include <gpod/itdb.h>

namespace drumo::test {

namespace {

// A std::string cannot be built from a null pointer, so an unset field becomes empty; titleSet and
// locationSet keep the difference.
std::string Text(const gchar* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

bool ReadWithGpod(const std::string& path, GpodDatabase& database, std::string& error)
{
    // Cleared first, so a failed parse leaves an empty database rather than the result of an
    // earlier read.
    database = GpodDatabase{};
    GError* gerror = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse_file(path.c_str(), &gerror);
    if (itdb == nullptr) {
        error = gerror != nullptr ? Text(gerror->message) : "libgpod returned no database";
        if (gerror != nullptr)
            g_error_free(gerror);
        return false;
    }
    for (GList* node = itdb->tracks; node != nullptr; node = node->next) {
        const auto* track = static_cast<const Itdb_Track*>(node->data);
        database.tracks.push_back({track->id, Text(track->title), Text(track->artist),
                                   Text(track->album), Text(track->genre), Text(track->filetype),
                                   Text(track->ipod_path), track->title != nullptr,
                                   track->ipod_path != nullptr});
    }
    for (GList* node = itdb->playlists; node != nullptr; node = node->next) {
        auto* playlist = static_cast<Itdb_Playlist*>(node->data);
        GpodPlaylist read;
        read.name = Text(playlist->name);
        read.master = itdb_playlist_is_mpl(playlist) != FALSE;
        read.podcasts = itdb_playlist_is_podcasts(playlist) != FALSE;
        for (GList* member = playlist->members; member != nullptr; member = member->next) {
            const auto* track = static_cast<const Itdb_Track*>(member->data);
            // Title and id are pushed together, so index i means the same member in both vectors.
            read.memberTitles.push_back(Text(track->title));
            read.memberIds.push_back(track->id);
        }
        database.playlists.push_back(std::move(read));
    }
    itdb_free(itdb);
    return true;
}

}  // namespace drumo::test
