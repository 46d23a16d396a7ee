// Around a rewrite on Windows: what a create would refuse, the new files
// that earlier rewrites left, the new file's create, and the console's
// breaks that must not leave it behind.
#include "platform/win32/beside.h"

#include "platform/files_backend.h"
#include "platform/win32/calls.h"
#include "platform/win32/wide.h"

namespace drumo {

namespace {

// The new file the console handler removes: set before gWatched is, and
// left alone while it is.
HANDLE gWatchedHandle = INVALID_HANDLE_VALUE;
std::wstring gWatchedPath;
volatile LONG gWatched = 0;

BOOL WINAPI RemoveNewFileOnBreak(DWORD)
{
    // Runs on a thread of its own; whoever takes gWatched first owns the file.
    if (InterlockedExchange(&gWatched, 0) != 0) {
        if (gWatchedHandle != INVALID_HANDLE_VALUE)
            CloseHandle(gWatchedHandle);
        DeleteFileW(gWatchedPath.c_str());
    }
    return FALSE;  // on to the default: the program ends
}

unsigned long gNewFiles = 0;  // new files this process has named

constexpr unsigned long kCreateTries = 1000;

}  // namespace

void Watch(HANDLE handle, const std::wstring& path)
{
    static const bool handlerSet = SetConsoleCtrlHandler(RemoveNewFileOnBreak, TRUE) != 0;
    (void)handlerSet;
    gWatchedHandle = handle;
    gWatchedPath = path;
    InterlockedExchange(&gWatched, 1);
}

void Unwatch()
{
    if (InterlockedExchange(&gWatched, 0) == 0) {
        // The handler has the file and the program is ending.
        for (;;)
            Sleep(INFINITE);
    }
}

int CreateRefusal(const FileCalls& calls, const std::string& path)
{
    const std::wstring wide = Wide(path);
    const DWORD attributes = calls.getFileAttributes(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // No file at the name: the create in its folder tells the rest.
        const int code = LastErrorCode();
        return code == ERROR_FILE_NOT_FOUND ? 0 : code;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return 0;  // a link: replaced, never followed
    // What CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL refuses.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                       FILE_ATTRIBUTE_SYSTEM)) != 0)
        return ERROR_ACCESS_DENIED;
    // Opened with the create's access and sharing, without truncating it:
    // refused (32) while another program holds it without sharing.
    const HANDLE handle = calls.createFile(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int code = LastErrorCode();
        return code == ERROR_FILE_NOT_FOUND ? 0 : code;
    }
    calls.closeHandle(handle);
    return 0;
}

void RemoveLeftNewFiles(const FileCalls& calls, const std::string& path)
{
    const std::string folder = FolderOf(path, '\\');
    const std::string name = NameOf(path, '\\');
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW(Wide(path + ".new-*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string found;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            !Utf8(entry.cFileName, found) || !IsNewFileOf(found, name))
            continue;
        // Refused (32) while a rewrite holds it: held without FILE_SHARE_DELETE.
        calls.deleteFile(Wide(folder + "\\" + found).c_str());
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
}

HANDLE CreateNewFile(const FileCalls& calls, const std::string& path, std::string& newPath)
{
    for (unsigned long tries = 0; tries < kCreateTries; ++tries) {
        newPath = NewFilePath(path, GetCurrentProcessId(), ++gNewFiles);
        const HANDLE handle = calls.createFile(Wide(newPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            newPath.clear();
            SetLastError(code);
            return INVALID_HANDLE_VALUE;
        }
    }
    newPath.clear();
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace drumo
