/*
 * Moves track and playlist data between libgpod's C structures and the plain structs of the tests.
 * Both readers parse through one helper, walk libgpod's linked lists and copy what they need into
 * C++ strings before the database is freed. The writer goes the other way: it builds a database in
 * memory, hands it to libgpod and asks where the file ended up. Each function that obtains a
 * database frees it before returning, so no libgpod pointer reaches a caller.
 */
#include "tests/support/gpod_reader.h"

#include <gpod/itdb.h>

namespace drumo::test {

namespace {

// Null and "" both come back as an empty string; ReadWithGpod therefore records separately whether
// the title and location pointers were set.
std::string Text(const gchar* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// The copy comes from GLib's allocator because the track takes ownership of it and libgpod
// releases it with g_free.
gchar* CopyOrUnset(const std::string& text)
{
    return text.empty() ? nullptr : g_strdup(text.c_str());
}

// The database libgpod parses from `path`, or null with libgpod's reason.
Itdb_iTunesDB* Parsed(const std::string& path, std::string& error)
{
    GError* gerror = nullptr;
    Itdb_iTunesDB* itdb = itdb_parse_file(path.c_str(), &gerror);
    if (itdb == nullptr) {
        // A GError is optional even on failure, so a fixed text stands in when there is none. The
        // message is copied before the error that owns it is freed.
        error = gerror != nullptr ? Text(gerror->message) : "libgpod returned no database";
        if (gerror != nullptr)
            g_error_free(gerror);
    }
    return itdb;
}

}  // namespace

bool FilesFoundByGpod(const std::string& path, const std::string& card,
                      std::vector<std::string>& files, std::string& error)
{
    // Cleared before parsing, so a failed read leaves no names from an earlier call.
    files.clear();
    Itdb_iTunesDB* itdb = Parsed(path, error);
    if (itdb == nullptr)
        return false;
    // The lookup of a track's file starts from the mount point, so this has to come before the
    // loop.
    itdb_set_mountpoint(itdb, card.c_str());
    for (GList* node = itdb->tracks; node != nullptr; node = node->next) {
        gchar* file = itdb_filename_on_ipod(static_cast<Itdb_Track*>(node->data));
        // A track without a file still adds an entry, which keeps files[i] matched to the i-th
        // track. The name is allocated for the caller, hence the g_free.
        files.push_back(Text(file));
        g_free(file);
    }
    itdb_free(itdb);
    return true;
}

bool ReadWithGpod(const std::string& path, GpodDatabase& database, std::string& error)
{
    database = GpodDatabase{};
    Itdb_iTunesDB* itdb = Parsed(path, error);
    if (itdb == nullptr)
        return false;
    for (GList* node = itdb->tracks; node != nullptr; node = node->next) {
        const auto* track = static_cast<const Itdb_Track*>(node->data);
        // The values follow GpodTrack's member order, as this is positional initialization; a
        // member added or moved there must be added or moved here too.
        database.tracks.push_back(
            {track->id, Text(track->title), Text(track->artist), Text(track->album),
             Text(track->genre), Text(track->filetype), Text(track->ipod_path),
             track->title != nullptr, track->ipod_path != nullptr,
             static_cast<std::uint32_t>(track->tracklen), static_cast<std::uint32_t>(track->size),
             static_cast<std::uint32_t>(track->track_nr), static_cast<std::uint32_t>(track->tracks),
             static_cast<std::uint32_t>(track->year), static_cast<std::uint32_t>(track->bitrate),
             static_cast<std::uint32_t>(track->samplerate),
             static_cast<std::uint32_t>(track->cd_nr), static_cast<std::uint32_t>(track->cds)});
    }
    for (GList* node = itdb->playlists; node != nullptr; node = node->next) {
        auto* playlist = static_cast<Itdb_Playlist*>(node->data);
        GpodPlaylist read;
        read.name = Text(playlist->name);
        read.master = itdb_playlist_is_mpl(playlist) != FALSE;
        read.podcasts = itdb_playlist_is_podcasts(playlist) != FALSE;
        for (GList* member = playlist->members; member != nullptr; member = member->next) {
            const auto* track = static_cast<const Itdb_Track*>(member->data);
            // Title and id are pushed together, so the same index in both lists means the same
            // member.
            read.memberTitles.push_back(Text(track->title));
            read.memberIds.push_back(track->id);
        }
        database.playlists.push_back(std::move(read));
    }
    itdb_free(itdb);
    return true;
}

std::string WriteWithGpod(const std::string& card, const std::vector<GpodTrackToWrite>& tracks,
                          std::string& error)
{
    Itdb_iTunesDB* itdb = itdb_new();
    itdb_set_mountpoint(itdb, card.c_str());
    Itdb_Playlist* master = itdb_playlist_new("Card", FALSE);
    itdb_playlist_set_mpl(master);
    // The master playlist joins the database before the loop adds members to it; -1 appends, here
    // and below, which keeps the order given.
    itdb_playlist_add(itdb, master, -1);
    for (const GpodTrackToWrite& given : tracks) {
        Itdb_Track* track = itdb_track_new();
        track->title = CopyOrUnset(given.title);
        track->artist = CopyOrUnset(given.artist);
        track->album = CopyOrUnset(given.album);
        track->tracklen = static_cast<gint32>(given.length);
        track->ipod_path = CopyOrUnset(given.location);
        track->filetype = g_strdup("MPEG audio file");
        // The database owns the track from here on; the playlist only refers to it, so the single
        // itdb_free below releases both.
        itdb_track_add(itdb, track, -1);
        itdb_playlist_add_track(master, track, -1);
    }
    GError* gerror = nullptr;
    std::string path;
    // The path stays empty unless the write succeeds and libgpod then finds the file, so an empty
    // result is the sign of failure.
    if (itdb_write(itdb, &gerror)) {
        gchar* written = itdb_get_itunesdb_path(card.c_str());
        path = Text(written);
        g_free(written);
        if (path.empty())
            error = "libgpod wrote no database file";
    } else {
        error = gerror != nullptr ? Text(gerror->message) : "libgpod wrote no database";
        if (gerror != nullptr)
            g_error_free(gerror);
    }
    itdb_free(itdb);
    return path;
}

}  // namespace drumo::test
