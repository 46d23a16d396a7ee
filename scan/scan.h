// The music file scan: up to 25 names (or the limit a press is given) of
// ".mp3" and ".m4a" entries of the current folder, MPEG names first, and the
// kind of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The longest path below the card's root a press takes with --subfolders,
// in UTF-16 units ("/" between folders counted): what Windows' MAX_PATH of
// 260 leaves beside "E:\" and the end of the text. A byte that is no UTF-8
// counts as one unit, so a path taken is at most 3 * 255 bytes, no longer
// than the longest name (format::LongestNameBytes).
inline constexpr std::size_t LongestPathUnits = 255;

// An entry below the card's root that --subfolders leaves out, and why.
struct PassedOver {
    enum Why { Colon, TooLong, Unreadable, Link };
    std::string path;  // below the root, "/" between folders
    Why why;
};

// The order in which names fill the table (--order): the folder's own, MPEG
// names first (the default); the natural order of all names together
// (CompareNames, scan/order.h); or the tags' order, which the press decides
// (output/tag_order.h) and the scan takes no part in.
enum class ScanOrder { Folder, Name, Tags };

// The names of one press, in slots 1 to its limit.
struct NameTable {
    std::array<std::string, MusicFilesCeiling> slots;
    std::uint8_t count = 0;
    std::uint8_t limit = MaxMusicFiles;  // the names it takes at most, 1 to 255
    // In any order but the folder's: the names beyond the limit, in that
    // order (the whole folder was read to choose the first ones).
    bool ordered = false;
    std::vector<std::string> beyond;
    // With --subfolders: the entries passed over, in the order met.
    std::vector<PassedOver> passedOver;
};

// Empties the table, sets its limit (1 to MusicFilesCeiling), searches the current folder for
// "*.mp3" and then for
// "*.m4a", fills the table in search order and returns the count. Raises
// EInOutError with the search's code when the folder cannot be read (opened
// or read part-way); only the normal end of a search is silent.
//
// With ScanOrder::Name both searches run over the whole folder, once each,
// and the table takes the first names of all in their natural order; the
// others are kept in `beyond`.
//
// With `subfolders` the folders below are searched too (scan/subfolders.h),
// the whole tree read once, and every name is its path below the current
// folder, "/" between folders.
std::uint8_t ScanMusicFiles(NameTable& table, int limit = MaxMusicFiles,
                            ScanOrder order = ScanOrder::Folder, bool subfolders = false);

// Every name that the two searches deliver in the current folder ("*.mp3"
// names first, then "*.m4a"), each search run once over the whole folder.
// Raises EInOutError as ScanMusicFiles does.
std::vector<std::string> MusicNamesInFolder();

// Empties the table, sets its limit and fills it with the first of `names`,
// which are in their order, keeping the others in `beyond`.
void TakeInOrder(NameTable& table, int limit, std::vector<std::string> names);

// The names the two searches deliver beyond the table's last slot, in the
// order found ("*.mp3" names first, then "*.m4a"), for a table that
// ScanMusicFiles filled in the current folder; empty, with no search made,
// unless the table is full; for a table filled in another order than the
// folder's, its names beyond the limit. Both searches run anew over every entry, so this
// is for a report of the press, never part of it. A search that fails ends
// its pass as the search's end does.
std::vector<std::string> NamesLeftOut(const NameTable& table);

// A name without the folders before it ("Кино/Группа крови.mp3" gives
// "Группа крови.mp3").
inline std::string_view BareName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The name in slot k, 1 <= k <= MusicFilesCeiling.
const std::string& FileName(const NameTable& table, int k);

// The kind of the name in slot k, from its last byte: "3" is MPEG, "a" or
// "A" is AAC. The search delivers no other ending; any other name is AAC.
TFileKind FileKind(const NameTable& table, int k);

}  // namespace drumo
