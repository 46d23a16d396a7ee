// Recording calls over Win32: failures leave their code for GetLastError as
// the system would.
#include "tests/support/recording_calls.h"

#include "platform/files_backend.h"
#include "platform/win32/calls.h"
#include "platform/win32/wide.h"

#include <string>

namespace drumo::test::detail {

namespace {

// Stands between the code under test and Win32: each wrapper updates the shared gLog or
// gSearchLog, then either fails as gPlan or gSearchPlan asks or passes its arguments unchanged to
// the system's table. Counters go up before the plan is consulted, so planned failures are counted
// too and the first call has number 1. The wrappers reach callers through the two constant tables
// at the end.
std::string Utf8Of(LPCWSTR path)
{
    std::string utf8;
    Utf8(path, utf8);
    return utf8;
}

// Counted only: no plan makes this call fail, so the result is the system's own.
DWORD WINAPI RecordedGetFileAttributes(LPCWSTR path)
{
    ++gLog.checks;
    return SystemFileCalls().getFileAttributes(path);
}

HANDLE WINAPI RecordedCreateFile(LPCWSTR path, DWORD access, DWORD share,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                 DWORD attributes, HANDLE templateFile)
{
    ++gLog.opens;
    // Only CREATE_NEW counts as a create and obeys openError; any other disposition obeys
    // checkError instead. With checkError set and openError 0, opening an existing file fails
    // while creating one still reaches the system. The gLog fields describe the latest create.
    if (disposition == CREATE_NEW) {
        ++gLog.creates;
        gLog.createPath = Utf8Of(path);
        gLog.openAccess = access;
        gLog.openShare = share;
        gLog.openDisposition = disposition;
        gLog.openAttributes = attributes;
        gLog.openSecurityOrTemplate = security != nullptr || templateFile != nullptr;
        Note("create");
        if (gPlan.openError != 0) {
            SetLastError(static_cast<DWORD>(gPlan.openError));
            return INVALID_HANDLE_VALUE;
        }
    } else if (gPlan.checkError != 0) {
        SetLastError(static_cast<DWORD>(gPlan.checkError));
        return INVALID_HANDLE_VALUE;
    }
    return SystemFileCalls().createFile(path, access, share, security, disposition, attributes,
                                        templateFile);
}

BOOL WINAPI RecordedWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                              LPOVERLAPPED overlapped)
{
    ++gLog.writes;
    Note("write");
    if (count != 1)
        ++gLog.writesNotOfOneByte;
    // Sleep takes whole milliseconds, so the delay is rounded up: 1 microsecond gives 1 ms, 1500
    // give 2 ms.
    if (gPlan.writeDelayMicroseconds != 0)
        Sleep((gPlan.writeDelayMicroseconds + 999) / 1000);
    // A planned failure never reaches the file. With writeError 0 it is a call that succeeds but
    // reports 0 bytes written, so the caller must check the count as well as the result.
    if (WriteFails(gLog.writes)) {
        *written = 0;
        if (gPlan.writeError == 0)
            return TRUE;
        SetLastError(static_cast<DWORD>(gPlan.writeError));
        return FALSE;
    }
    return SystemFileCalls().writeFile(file, buffer, count, written, overlapped);
}

BOOL WINAPI RecordedFlushFileBuffers(HANDLE file)
{
    ++gLog.flushes;
    Note("flush");
    if (gPlan.flushError != 0) {
        SetLastError(static_cast<DWORD>(gPlan.flushError));
        return FALSE;
    }
    return SystemFileCalls().flushFileBuffers(file);
}

BOOL WINAPI RecordedCloseHandle(HANDLE object)
{
    ++gLog.closes;
    Note("close");
    // The real close comes first, so a planned error leaks no handle. If the system itself
    // refuses, its result and error code stand.
    const BOOL closed = SystemFileCalls().closeHandle(object);
    if (gPlan.closeError != 0 && closed) {
        // The handle is gone all the same, as after a refused close.
        SetLastError(static_cast<DWORD>(gPlan.closeError));
        return FALSE;
    }
    return closed;
}

BOOL WINAPI RecordedMoveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    ++gLog.moves;
    gLog.moveFrom = Utf8Of(from);
    gLog.moveTo = Utf8Of(to);
    gLog.moveFlags = flags;
    Note("move");
    // Both paths and the flags are already logged here, so a refused move can be examined too.
    if (MoveFails(gLog.moves)) {
        SetLastError(static_cast<DWORD>(gPlan.moveError));
        return FALSE;
    }
    return SystemFileCalls().moveFileEx(from, to, flags);
}

BOOL WINAPI RecordedDeleteFile(LPCWSTR path)
{
    ++gLog.unlinks;
    Note("unlink");
    if (gPlan.unlinkError != 0) {
        SetLastError(static_cast<DWORD>(gPlan.unlinkError));
        return FALSE;
    }
    return SystemFileCalls().deleteFile(path);
}

HANDLE WINAPI RecordedFindFirstFile(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    ++gSearchLog.starts;
    if (gSearchPlan.startError != 0) {
        SetLastError(static_cast<DWORD>(gSearchPlan.startError));
        return INVALID_HANDLE_VALUE;
    }
    // FindFirstFileW also delivers the first entry, so it counts as read 1 and the next
    // RecordedFindNextFile as read 2. Failing before the system call leaves no search handle to
    // close.
    if (ReadFails(++gSearchLog.reads)) {
        SetLastError(static_cast<DWORD>(gSearchPlan.readError));
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE search = SystemSearchCalls().findFirstFile(pattern, data);
    if (search != INVALID_HANDLE_VALUE)
        ++gSearchLog.opened;
    return search;
}

BOOL WINAPI RecordedFindNextFile(HANDLE search, LPWIN32_FIND_DATAW data)
{
    // The call that finds no more entries is counted as a read too.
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

// The entries are matched by position, so their order must follow that of FileCalls.
const FileCalls kRecordedCalls{RecordedGetFileAttributes, RecordedCreateFile,  RecordedWriteFile,
                               RecordedFlushFileBuffers,  RecordedCloseHandle, RecordedMoveFileEx,
                               RecordedDeleteFile};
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
