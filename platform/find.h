// Directory search: find-first with a name pattern and an attribute mask,
// find-next and find-close on one search record.
#pragma once

#include <dirent.h>

#include <string>
#include <string_view>

namespace drumo {

// Attribute bits of a directory entry and of a search mask.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;   // a name starting with "."
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;  // filters nothing out

// The system calls the directory search makes. Tests replace them through
// SetSearchCalls to provoke failures or to count them; the search is the same.
struct SearchCalls {
    DIR* (*opendir)(const char* folder);
    dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
};

// The calls of the running system.
const SearchCalls& PosixSearchCalls();
// Makes `calls` the calls in use (nullptr: the system's) and returns the
// ones in use before.
const SearchCalls* SetSearchCalls(const SearchCalls* calls);

struct TSearchRec {
    std::string Name;  // the delivered entry's name, the bytes readdir gave
    int Attr = 0;      // faDirectory and faHidden as they apply

    // The open search; owned by FindFirst/FindNext/FindClose.
    DIR* handle = nullptr;
    std::string pattern;
    int mask = 0;

    TSearchRec() = default;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;
    ~TSearchRec();
};

// Starts a search of the folder named before the last "/" of `pattern` (the
// current folder when there is none) for entries whose name matches the rest,
// "*" and "?" as wildcards, letters compared without regard to ASCII case.
// Entries come in directory order; "." and ".." never. Hidden entries and
// folders come only when the mask holds faHidden and faDirectory.
// Returns 0 when an entry was delivered into rec, otherwise a non-zero code:
// ioNoMoreFiles when no (further) entry matches, or the error code of a
// folder that could not be opened or read. Only ioNoMoreFiles is the normal
// end of a search.
int FindFirst(std::string_view pattern, int mask, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

// Whether `name` matches the wildcard pattern as the search does.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace drumo
