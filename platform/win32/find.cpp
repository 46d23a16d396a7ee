// The directory search over FindFirstFileA, FindNextFileA and FindClose. The
// system matches the pattern (letter case ignored, short 8.3 names included)
// and delivers the names in its own order and code page; this layer only
// applies the attribute mask.
#include "platform/find.h"

#include "platform/errors.h"
#include "platform/win32/calls.h"

#include <utility>

namespace drumo {

namespace {

const SearchCalls kWin32SearchCalls{&::FindFirstFileA, &::FindNextFileA, &::FindClose};

const SearchCalls* gSearchCalls = &kWin32SearchCalls;

// Entries with one of these attributes come only when the mask holds it.
constexpr int kFilteredAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

// The search's result for a failed call: the normal end of the list is
// ioNoMoreFiles (FindFirstFileA reports "file not found" when no name
// matches), any other code is the system's.
int EndOrError()
{
    const int code = LastErrorCode();
    return code == ERROR_FILE_NOT_FOUND ? ioNoMoreFiles : code;
}

// Delivers the entry in `data`, or the next one that passes the mask.
int Deliver(TSearchRec& rec, const WIN32_FIND_DATAA& found)
{
    WIN32_FIND_DATAA data = found;
    for (;;) {
        const int attr = static_cast<int>(data.dwFileAttributes) & faAnyFile;
        if ((attr & ~rec.mask & kFilteredAttributes) == 0) {
            rec.Name = data.cFileName;
            rec.Attr = attr;
            return 0;
        }
        if (!rec.calls->findNextFile(rec.handle, &data))
            return EndOrError();
    }
}

}  // namespace

const SearchCalls& Win32SearchCalls()
{
    return kWin32SearchCalls;
}

const SearchCalls* SetSearchCalls(const SearchCalls* calls)
{
    return std::exchange(gSearchCalls, calls != nullptr ? calls : &kWin32SearchCalls);
}

TSearchRec::~TSearchRec()
{
    FindClose(*this);
}

int FindFirst(std::string_view pattern, int mask, TSearchRec& rec)
{
    FindClose(rec);
    rec.calls = gSearchCalls;
    rec.pattern.assign(pattern);
    rec.mask = mask;
    WIN32_FIND_DATAA data{};
    const HANDLE search = rec.calls->findFirstFile(rec.pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return EndOrError();
    rec.handle = search;
    return Deliver(rec, data);
}

int FindNext(TSearchRec& rec)
{
    if (rec.handle == nullptr)
        return ioNoMoreFiles;
    WIN32_FIND_DATAA data{};
    if (!rec.calls->findNextFile(rec.handle, &data))
        return EndOrError();
    return Deliver(rec, data);
}

void FindClose(TSearchRec& rec)
{
    if (rec.handle != nullptr)
        rec.calls->findClose(std::exchange(rec.handle, nullptr));
}

}  // namespace drumo
