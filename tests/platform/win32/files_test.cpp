// The Win32 record files and search where the system fails a call without
// leaving a code: the failure is still one (a code of 0 would read as
// success), reported as ERROR_GEN_FAILURE.
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/files_backend.h"
#include "platform/win32/calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

namespace drumo {
namespace {

HANDLE WINAPI CreateWithoutCode(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    SetLastError(ERROR_SUCCESS);
    return INVALID_HANDLE_VALUE;
}

BOOL WINAPI WriteWithoutCode(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    *written = 0;
    // Clears any code left by an earlier call, which could otherwise be reported as the cause.
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

HANDLE WINAPI FindWithoutCode(LPCWSTR, LPWIN32_FIND_DATAW)
{
    SetLastError(ERROR_SUCCESS);
    return INVALID_HANDLE_VALUE;
}

// Turns the code recorded by a step into a return value, 0 if CheckInOut raises nothing. The file
// is bound in here, so the replaced calls must be installed beforehand.
int CodeOf(void (*step)(TFile&))
{
    TFile file;
    AssignFile(file, "records");
    step(file);
    try {
        CheckInOut(file);
    } catch (const EInOutError& error) {
        return error.ErrorCode();
    }
    return 0;
}

TEST(FailureWithoutCode, RefusedCreateIsReported)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    FileCalls calls = SystemFileCalls();
    calls.createFile = CreateWithoutCode;
    const FileCalls* previous = SetFileCalls(&calls);
    const int code = CodeOf([](TFile& file) { Rewrite(file, 1); });
    // The installed table is a local variable, so it must be replaced before the test returns.
    SetFileCalls(previous);
    EXPECT_EQ(code, ERROR_GEN_FAILURE);
}

TEST(FailureWithoutCode, RefusedWriteIsReported)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    FileCalls calls = SystemFileCalls();
    calls.writeFile = WriteWithoutCode;
    const FileCalls* previous = SetFileCalls(&calls);
    const int code = CodeOf([](TFile& file) {
        Rewrite(file, 1);
        // Shows that the create succeeded, so the code checked later comes from the write.
        CheckInOut(file);
        const std::uint8_t byte = 0;
        BlockWrite(file, &byte);
        // The write's code must outlast the discard, as CodeOf checks it only afterwards.
        DiscardFile(file);
    });
    SetFileCalls(previous);
    EXPECT_EQ(code, ERROR_GEN_FAILURE);
}

TEST(FailureWithoutCode, RefusedSearchIsAnErrorNotTheEnd)
{
    SearchCalls calls = SystemSearchCalls();
    calls.findFirstFile = FindWithoutCode;
    const SearchCalls* previous = SetSearchCalls(&calls);
    TSearchRec rec;
    const int status = FindFirst("*.mp3", faAnyFile, rec);
    FindClose(rec);
    SetSearchCalls(previous);
    EXPECT_EQ(status, ERROR_GEN_FAILURE);
}

}  // namespace
}  // namespace drumo
