// The Win32 calls behind the directory search and the record files. Each
// search record and each file variable keeps the table it was started or
// bound with; tests put tables of their own in place (SetSearchCalls,
// SetFileCalls) that provoke failures with the system's own codes.
#pragma once

#include "platform/files.h"
#include "platform/find.h"

#include <windows.h>

namespace drumo {

struct SearchCalls {
    HANDLE(WINAPI* findFirstFile)(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
    BOOL(WINAPI* findNextFile)(HANDLE search, LPWIN32_FIND_DATAW data);
    BOOL(WINAPI* findClose)(HANDLE search);
};

// A rewrite: getFileAttributes (the check of what is at the bound name),
// createFile (the check of an existing file with OPEN_EXISTING,
// the new file's create with CREATE_NEW), writeFile, flushFileBuffers,
// closeHandle, moveFileEx (the new file over the bound one) and deleteFile
// (a new file given up, or left by an earlier rewrite).
struct FileCalls {
    DWORD(WINAPI* getFileAttributes)(LPCWSTR path);
    HANDLE(WINAPI* createFile)
    (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD attributes, HANDLE templateFile);
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* closeHandle)(HANDLE object);
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);
    BOOL(WINAPI* deleteFile)(LPCWSTR path);
};

// The system's own calls: SystemSearchCalls() and SystemFileCalls() in
// platform/files_backend.h.

// The code of the last failed call: GetLastError, or ERROR_GEN_FAILURE when
// a call failed without leaving a code (so a failure can never read as 0).
int LastErrorCode();

}  // namespace drumo
