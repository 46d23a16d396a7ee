// Directory search: find-first with a name pattern and an attribute mask,
// find-next and find-close on one search record. The backend follows the
// target system: platform/posix/ (our own matching over readdir) or
// platform/win32/ (FindFirstFileW, FindNextFileW, FindClose).
#pragma once

#include <string>
#include <string_view>

namespace drumo {

// Attribute bits of a directory entry and of a search mask.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;  // POSIX: a name starting with "."
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;  // filters nothing out
// A symbolic link (POSIX) or a reparse point (Windows: a symbolic link or a
// junction; a folder's has faDirectory too). No mask filters it.
inline constexpr int faSymLink = 0x400;

// The system calls a search makes; each backend defines them in its
// calls.h. Tests put calls of their own in place to provoke failures or to
// count the calls; the search is the same.
struct SearchCalls;

// Makes `calls` the calls that searches started from now on make (nullptr:
// the system's) and returns the ones before. A search keeps the calls it was
// started with until it is closed.
const SearchCalls* SetSearchCalls(const SearchCalls* calls);

struct TSearchRec {
    // The delivered entry's name: on Windows its long name as UTF-8 (whatever
    // the system's code page), elsewhere the bytes the system gave.
    std::string Name;
    int Attr = 0;  // the delivered entry's attribute bits

    // The open search, owned by FindFirst/FindNext/FindClose: the system's
    // handle (a DIR* or a find HANDLE; nullptr when no search is open), the
    // calls that opened it, the name pattern and the mask.
    void* handle = nullptr;
    const SearchCalls* calls = nullptr;
    std::string pattern;
    int mask = 0;

    TSearchRec() = default;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;
    ~TSearchRec();
};

// Starts a search for the entries matching `pattern`: a name pattern with "*"
// and "?", letters compared without regard to case, in the current folder or
// in the folder written before it (on Windows the pattern is UTF-8 too). Entries come in the
// system's directory order; entries that are hidden, system files or folders come only when the
// mask holds that attribute. On Windows an entry whose name is no text at
// all (UTF-16 with an unpaired surrogate, which no UTF-8 can hold) is passed
// over like one the mask keeps out.
// Returns 0 when an entry was delivered into rec, otherwise a non-zero code:
// ioNoMoreFiles when no (further) entry matches, or the error code of a
// folder that could not be opened or read. Only ioNoMoreFiles is the normal
// end of a search.
int FindFirst(std::string_view pattern, int mask, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

}  // namespace drumo
