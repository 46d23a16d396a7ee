// Record files over CreateFileW, WriteFile, FlushFileBuffers, CloseHandle
// and MoveFileExW: one WriteFile per record into a new file beside the
// bound one, which replaces it once flushed; codes straight from
// GetLastError.
#include "platform/files.h"

#include "platform/errors.h"
#include "platform/files_backend.h"
#include "platform/win32/beside.h"
#include "platform/win32/calls.h"
#include "platform/win32/wide.h"

#include <climits>
#include <utility>

namespace drumo {

namespace {

const FileCalls kWin32FileCalls{&::GetFileAttributesW, &::CreateFileW, &::WriteFile,
                                &::FlushFileBuffers,   &::CloseHandle, &::MoveFileExW,
                                &::DeleteFileW};

// How long a replacement refused as denied or shared (a reader, a virus
// scanner holding the old file for a moment) is tried again: 40 times,
// 50 ms apart.
constexpr int kMoveTries = 40;
constexpr DWORD kMovePause = 50;

HANDLE HandleOf(const TFile& file)
{
    return reinterpret_cast<HANDLE>(file.handle);
}

// Closes the new file and removes it; the bound file is left as it was.
void GiveUpNewFile(TFile& file)
{
    Unwatch();
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(file.handle, kNoFile));
    file.calls->closeHandle(handle);
    file.calls->deleteFile(Wide(file.newPath).c_str());
    file.newPath.clear();
}

}  // namespace

int LastErrorCode()
{
    // Must run directly after the failed call, before another system call can replace the code. A
    // code above INT_MAX would not fit the result and also becomes ERROR_GEN_FAILURE.
    const DWORD code = GetLastError();
    return code != 0 && code <= INT_MAX ? static_cast<int>(code) : ERROR_GEN_FAILURE;
}

const FileCalls& SystemFileCalls()
{
    return kWin32FileCalls;
}

// The path stays as it is, since Windows takes backslashes as separators.
std::string SystemPath(std::string path)
{
    return path;
}

void ReleaseFile(TFile& file)
{
    GiveUpNewFile(file);
}

void Rewrite(TFile& file, std::size_t recordSize)
{
    StartRewrite(file, recordSize);
    if (const int refusal = CreateRefusal(*file.calls, file.path); refusal != 0) {
        file.ioResult = refusal;
        return;
    }
    RemoveLeftNewFiles(*file.calls, file.path);
    const HANDLE handle = CreateNewFile(*file.calls, file.path, file.newPath);
    if (handle == INVALID_HANDLE_VALUE) {
        file.ioResult = LastErrorCode();
        return;
    }
    file.handle = reinterpret_cast<FileHandle>(handle);
    Watch(handle, Wide(file.newPath));
}

void BlockWrite(TFile& file, const void* record)
{
    if (file.handle == kNoFile) {
        file.ioResult = ERROR_INVALID_HANDLE;
        return;
    }
    DWORD written = 0;
    // A call can succeed and still store less than a record: 100 bytes of a 128-byte record count
    // as a full disk.
    if (!file.calls->writeFile(HandleOf(file), record, static_cast<DWORD>(file.recordSize),
                               &written, nullptr))
        file.ioResult = LastErrorCode();
    else if (written < file.recordSize)
        file.ioResult = ioDiskFull;
}

void CloseFile(TFile& file)
{
    if (file.handle == kNoFile) {
        file.ioResult = ERROR_INVALID_HANDLE;
        return;
    }
    if (!file.calls->flushFileBuffers(HandleOf(file))) {
        file.ioResult = LastErrorCode();
        GiveUpNewFile(file);
        return;
    }
    // The move needs the file closed: the handle is given up even when the
    // close is refused, and the file stays watched by its path alone.
    const std::wstring newPath = Wide(std::exchange(file.newPath, {}));
    Unwatch();
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(file.handle, kNoFile));
    Watch(INVALID_HANDLE_VALUE, newPath);
    if (!file.calls->closeHandle(handle)) {
        file.ioResult = ioCloseRefused;
        Unwatch();
        file.calls->deleteFile(newPath.c_str());
        return;
    }
    // One step; a move on one volume cannot itself be flushed on Windows, so
    // MOVEFILE_WRITE_THROUGH is asked for what it is worth.
    const std::wstring path = Wide(file.path);
    for (int tries = 1;; ++tries) {
        if (file.calls->moveFileEx(newPath.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        const int code = LastErrorCode();
        if ((code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) ||
            tries == kMoveTries) {
            file.ioResult = code;
            Unwatch();
            file.calls->deleteFile(newPath.c_str());
            return;
        }
        Sleep(kMovePause);
    }
    Unwatch();
}

void DiscardFile(TFile& file)
{
    if (file.handle == kNoFile)
        return;
    GiveUpNewFile(file);
}

}  // namespace drumo
