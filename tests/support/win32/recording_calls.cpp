// Recording calls over Win32: failures leave their code for GetLastError as
// the system would.
#include "tests/support/recording_calls.h"

#include "platform/files_backend.h"
#include "platform/win32/calls.h"

namespace drumo::test::detail {

namespace {

HANDLE WINAPI RecordedCreateFile(LPCSTR path, DWORD access, DWORD share,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                 DWORD attributes, HANDLE templateFile)
{
    ++gLog.opens;
    gLog.openPath = path;
    gLog.openAccess = access;
    gLog.openShare = share;
    gLog.openDisposition = disposition;
    gLog.openAttributes = attributes;
    gLog.openSecurityOrTemplate = security != nullptr || templateFile != nullptr;
    if (gPlan.openError != 0) {
        SetLastError(static_cast<DWORD>(gPlan.openError));
        return INVALID_HANDLE_VALUE;
    }
    return SystemFileCalls().createFile(path, access, share, security, disposition, attributes,
                                       templateFile);
}

BOOL WINAPI RecordedWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                              LPOVERLAPPED overlapped)
{
    ++gLog.writes;
    // A write of any other size is only counted here and still goes on to the plan and the system.
    if (count != 1)
        ++gLog.writesNotOfOneByte;
    if (WriteFails(gLog.writes)) {
        *written = 0;
        // With no error code planned, the failure is a short write: the call reports success with
        // 0 bytes written, so only a caller that checks the count notices it.
        if (gPlan.writeError == 0)
            return TRUE;
        SetLastError(static_cast<DWORD>(gPlan.writeError));
        return FALSE;
    }
    return SystemFileCalls().writeFile(file, buffer, count, written, overlapped);
}

BOOL WINAPI RecordedCloseHandle(HANDLE object)
{
    ++gLog.closes;
    // The real close comes first, so a planned failure leaks no handle. If the system itself
    // refuses, its own result and error code stand.
    const BOOL closed = SystemFileCalls().closeHandle(object);
    if (gPlan.closeError != 0 && closed) {
        // The handle is gone all the same, as after a refused close.
        SetLastError(static_cast<DWORD>(gPlan.closeError));
        return FALSE;
    }
    return closed;
}

DWORD WINAPI RecordedSetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method)
{
    return SystemFileCalls().setFilePointer(file, distance, distanceHigh, method);
}

BOOL WINAPI RecordedSetEndOfFile(HANDLE file)
{
    ++gLog.truncates;
    // A planned failure returns before the system is asked, so the file keeps its length.
    if (gPlan.cutError != 0) {
        SetLastError(static_cast<DWORD>(gPlan.cutError));
        return FALSE;
    }
    return SystemFileCalls().setEndOfFile(file);
}

BOOL WINAPI RecordedDeleteFile(LPCSTR path)
{
    ++gLog.unlinks;
    return SystemFileCalls().deleteFile(path);
}

HANDLE WINAPI RecordedFindFirstFile(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    ++gSearchLog.starts;
    if (gSearchPlan.startError != 0) {
        SetLastError(static_cast<DWORD>(gSearchPlan.startError));
        return INVALID_HANDLE_VALUE;
    }
    // The first entry comes with the opening of the search, so it counts as read 1 and
    // FindNextFile goes on from 2. A planned start failure returns earlier and counts no read.
    if (ReadFails(++gSearchLog.reads)) {
        SetLastError(static_cast<DWORD>(gSearchPlan.readError));
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE search = SystemSearchCalls().findFirstFile(pattern, data);
    // Only searches that really opened are counted, which makes the number comparable with closes.
    if (search != INVALID_HANDLE_VALUE)
        ++gSearchLog.opened;
    return search;
}

BOOL WINAPI RecordedFindNextFile(HANDLE search, LPWIN32_FIND_DATAW data)
{
    if (ReadFails(++gSearchLog.reads)) {
        SetLastError(static_cast<DWORD>(gSearchPlan.readError));
        return FALSE;
    }
    return SystemSearchCalls().findNextFile(search, data);
}

BOOL WINAPI RecordedFindClose(HANDLE search)
{
    ++gSearchLog.closes;
    return SystemSearchCalls().findClose(search);
}

// The order matters: RecordedCloseHandle and RecordedSetEndOfFile have the same signature, so
// swapping them would still compile.
const FileCalls kRecordedCalls{RecordedCreateFile,     RecordedWriteFile,    RecordedCloseHandle,
                               RecordedSetFilePointer, RecordedSetEndOfFile, RecordedDeleteFile};
const SearchCalls kRecordedSearchCalls{RecordedFindFirstFile, RecordedFindNextFile,
                                       RecordedFindClose};

}  // namespace

const FileCalls& RecordingFileCalls()
{
    return kRecordedCalls;
}

const SearchCalls& RecordingSearchCalls()
{
    return kRecordedSearchCalls;
}

}  // namespace drumo::test::detail
