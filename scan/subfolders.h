// The music files of the current folder and of every folder below it
// (--subfolders), as paths below it with "/" between folders.
#pragma once

#include "scan/scan.h"

#include <string>
#include <vector>

namespace drumo {

// Every music name of the tree: a folder's files before its subfolders, the
// files of one folder as the two searches give them ("*.mp3" names first)
// or, with ScanOrder::Name, all in their natural order, and its subfolders
// in the folder's order or in the natural order. The database's own folder
// "iTunes" (in any letter case) at the root is never searched. Entries
// passed over go into `passedOver`: a name holding ":" (the location's
// separator), a path longer than LongestPathUnits, a folder that cannot be
// read (it adds nothing) and a link to a folder (never followed, so that no
// folder is entered twice and no loop of links is walked). Raises
// EInOutError with the search's code when the current folder itself cannot
// be read, as the scan of the root alone does.
std::vector<std::string> MusicPathsBelow(ScanOrder order, std::vector<PassedOver>& passedOver);

// A path's length in UTF-16 units: a character of four bytes of UTF-8 is
// two, any other character one, and so is a byte that is no UTF-8.
std::size_t Utf16Units(std::string_view path);

}  // namespace drumo
