// Record files over CreateFileA, WriteFile and CloseHandle: one WriteFile
// per record, codes straight from GetLastError.
#include "platform/files.h"

#include "platform/errors.h"
#include "platform/files_backend.h"
#include "platform/win32/calls.h"

#include <climits>
#include <utility>

namespace drumo {

namespace {

// Filled by position, in the order in which FileCalls declares its members.
const FileCalls kWin32FileCalls{&::CreateFileA,   &::WriteFile,    &::CloseHandle,
                                &::SetFilePointer, &::SetEndOfFile, &::DeleteFileA};


HANDLE HandleOf(const TFile& file)
{
    return reinterpret_cast<HANDLE>(file.handle);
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

// Unlike CloseFile, this leaves file.handle and file.ioResult untouched and drops the result of
// the close.
void ReleaseFile(TFile& file)
{
    file.calls->closeHandle(HandleOf(file));
}

void Rewrite(TFile& file, std::size_t recordSize)
{
    StartRewrite(file, recordSize);
    // CREATE_ALWAYS empties a file that already exists. The share flags let others read and write
    // the file while it is open, but not delete it.
    const HANDLE handle = file.calls->createFile(
        file.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        file.ioResult = LastErrorCode();
        return;
    }
    file.handle = reinterpret_cast<FileHandle>(handle);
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
    // The handle is given up even when the close is refused.
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(file.handle, kNoFile));
    if (!file.calls->closeHandle(handle))
        file.ioResult = ioCloseRefused;
}

// Leaves file.ioResult alone, so the error that led here is still there afterwards. The file is
// emptied, and deleted only if that fails; the delete has to follow the close, because the handle
// was opened without delete sharing.
void DiscardFile(TFile& file)
{
    if (file.handle == kNoFile)
        return;
    const HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(file.handle, kNoFile));
    // Only a file on a disk can be torn; a device is left alone.
    const bool onDisk = GetFileType(handle) == FILE_TYPE_DISK;
    // SetEndOfFile cuts at the current position, so the pointer must be moved to the start first.
    const bool cut = file.calls->setFilePointer(handle, 0, nullptr, FILE_BEGIN) !=
                         INVALID_SET_FILE_POINTER &&
                     file.calls->setEndOfFile(handle);
    file.calls->closeHandle(handle);
    if (onDisk && !cut)
        file.calls->deleteFile(file.path.c_str());
}

}  // namespace drumo
