// What the record files and the search share on every system; the rest is
// the backend's.
#include "platform/files.h"

#include "platform/errors.h"
#include "platform/files_backend.h"

#include <utility>

namespace drumo {

namespace {

// The calls put in place by a test; nullptr: the system's.
const FileCalls* gFileCalls = nullptr;
const SearchCalls* gSearchCalls = nullptr;

}  // namespace

const FileCalls* SetFileCalls(const FileCalls* calls)
{
    const FileCalls* before = CurrentFileCalls();
    gFileCalls = calls;
    return before;
}

const FileCalls* CurrentFileCalls()
{
    return gFileCalls != nullptr ? gFileCalls : &SystemFileCalls();
}

const SearchCalls* SetSearchCalls(const SearchCalls* calls)
{
    const SearchCalls* before = CurrentSearchCalls();
    gSearchCalls = calls;
    return before;
}

const SearchCalls* CurrentSearchCalls()
{
    return gSearchCalls != nullptr ? gSearchCalls : &SystemSearchCalls();
}

TSearchRec::~TSearchRec()
{
    FindClose(*this);
}

TFile::~TFile()
{
    if (handle != kNoFile)
        ReleaseFile(*this);
}

void AssignFile(TFile& file, std::string path)
{
    if (file.handle != kNoFile)
        ReleaseFile(file);
    file.path = SystemPath(std::move(path));
    file.calls = CurrentFileCalls();
    file.handle = kNoFile;
    file.recordSize = 0;
    file.ioResult = 0;
}

void StartRewrite(TFile& file, std::size_t recordSize)
{
    if (file.handle != kNoFile)
        CloseFile(file);
    if (file.calls == nullptr)
        file.calls = CurrentFileCalls();  // a file variable that was never bound
    file.recordSize = recordSize;
}

void CheckInOut(TFile& file)
{
    if (const int code = std::exchange(file.ioResult, 0); code != 0)
        throw EInOutError(code);
}

}  // namespace drumo
