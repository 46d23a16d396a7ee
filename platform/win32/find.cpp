// The directory search over FindFirstFileW, FindNextFileW and FindClose. The
// system matches the pattern (letter case ignored, short 8.3 names included)
// and delivers the names in its own order as UTF-16; this layer applies the
// attribute mask and hands each long name on as UTF-8, so that a name reads
// the same whatever the system's 8-bit code page is.
#include "platform/find.h"

#include "platform/errors.h"
#include "platform/files_backend.h"
#include "platform/win32/calls.h"
#include "platform/win32/wide.h"

#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace drumo {

namespace {

const SearchCalls kWin32SearchCalls{&::FindFirstFileW, &::FindNextFileW, &::FindClose};

// Entries with one of these attributes come only when the mask holds it.
constexpr int kFilteredAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

// The search's result for a failed call: the normal end of the list is
// ioNoMoreFiles (FindFirstFileW reports "file not found" when no name
// matches), any other code is the system's.
int EndOrError()
{
    const int code = LastErrorCode();
    return code == ERROR_FILE_NOT_FOUND ? ioNoMoreFiles : code;
}

// Stores the entry's long name as UTF-8 in `utf8`; false (and `utf8` empty)
// when the name holds an unpaired surrogate.
bool Utf8FromWide(const WIN32_FIND_DATAW& data, std::string& utf8)
{
    return Utf8({data.cFileName, wcsnlen(data.cFileName, std::size(data.cFileName))}, utf8);
}

// Delivers the entry in `data`, or the next one that passes the mask and
// whose name is text.
int Deliver(TSearchRec& rec, WIN32_FIND_DATAW& data)
{
    for (;;) {
        const int attr =
            (static_cast<int>(data.dwFileAttributes) & faAnyFile) |
            ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? faSymLink : 0);
        const bool wanted = (attr & ~rec.mask & kFilteredAttributes) == 0;
        if (wanted && Utf8FromWide(data, rec.Name)) {
            rec.Attr = attr;
            return 0;
        }
        if (!rec.calls->findNextFile(rec.handle, &data))
            return EndOrError();
    }
}

}  // namespace

const SearchCalls& SystemSearchCalls()
{
    return kWin32SearchCalls;
}

int FindFirst(std::string_view pattern, int mask, TSearchRec& rec)
{
    FindClose(rec);
    rec.calls = CurrentSearchCalls();
    rec.pattern.assign(pattern);
    rec.mask = mask;
    WIN32_FIND_DATAW data{};
    const HANDLE search = rec.calls->findFirstFile(Wide(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return EndOrError();
    rec.handle = search;
    return Deliver(rec, data);
}

int FindNext(TSearchRec& rec)
{
    if (rec.handle == nullptr)
        return ioNoMoreFiles;
    WIN32_FIND_DATAW data{};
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
