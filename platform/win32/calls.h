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

struct FileCalls {
    HANDLE(WINAPI* createFile)(LPCSTR path, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition,
                               DWORD attributes, HANDLE templateFile);
    BOOL(WINAPI* writeFile)(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                            LPOVERLAPPED overlapped);
    BOOL(WINAPI* closeHandle)(HANDLE object);
    DWORD(WINAPI* setFilePointer)(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
    BOOL(WINAPI* setEndOfFile)(HANDLE file);
    BOOL(WINAPI* deleteFile)(LPCSTR path);
};

// The system's own calls: SystemSearchCalls() and SystemFileCalls() in
// platform/files_backend.h.

// The code of the last failed call: GetLastError, or ERROR_GEN_FAILURE when
// a call failed without leaving a code (so a failure can never read as 0).
int LastErrorCode();

}  // namespace drumo
