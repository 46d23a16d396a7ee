// The music file scan: up to 25 names (or the limit a press is given) of
// ".mp3" and ".m4a" entries of the current folder, MPEG names first, and the
// kind of each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace drumo {

// How many names a press takes unless told otherwise (--limit): all that the
// first iTunes firmware of the E398 lists.
inline constexpr int MaxMusicFiles = 25;
// The most names a press can be told to take (the ROKR E1's firmware lists
// 100): the count is handed on as one byte. The name table has room for
// them all.
inline constexpr int MusicFilesCeiling = 255;

enum class TFileKind { MPEG, AAC };

// The names of one press, in slots 1 to its limit.
struct NameTable {
    std::array<std::string, MusicFilesCeiling> slots;
    std::uint8_t count = 0;
    std::uint8_t limit = MaxMusicFiles;  // the names it takes at most, 1 to 255
};

// Empties the table, sets its limit (1 to MusicFilesCeiling), searches the current folder for "*.mp3" and then for
// "*.m4a", fills the table in search order and returns the count. Raises
// EInOutError with the search's code when the folder cannot be read (opened
// or read part-way); only the normal end of a search is silent.
std::uint8_t ScanMusicFiles(NameTable& table, int limit = MaxMusicFiles);

// The names the two searches deliver beyond the table's last slot, in the
// order found ("*.mp3" names first, then "*.m4a"), for a table that
// ScanMusicFiles filled in the current folder; empty, with no search made,
// unless the table is full. Both searches run anew over every entry, so this
// is for a report of the press, never part of it. A search that fails ends
// its pass as the search's end does.
std::vector<std::string> NamesLeftOut(const NameTable& table);

// The name in slot k, 1 <= k <= MusicFilesCeiling.
const std::string& FileName(const NameTable& table, int k);

// The kind of the name in slot k, from its last byte: "3" is MPEG, "a" or
// "A" is AAC. The search delivers no other ending; any other name is AAC.
TFileKind FileKind(const NameTable& table, int k);

}  // namespace drumo
