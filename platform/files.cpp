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
    file.newPath.clear();
    file.calls = CurrentFileCalls();
    file.handle = kNoFile;
    file.recordSize = 0;
    file.ioResult = 0;
    file.systemError = 0;
    file.length = 0;
}

void StartRewrite(TFile& file, std::size_t recordSize)
{
    if (file.handle != kNoFile)
        CloseFile(file);
    if (file.calls == nullptr)
        file.calls = CurrentFileCalls();  // a file variable that was never bound
    file.recordSize = recordSize;
}

std::string FolderOf(const std::string& path, char separator)
{
    const std::size_t last = path.rfind(separator);
    if (last == std::string::npos)
        return ".";
    return last == 0 ? path.substr(0, 1) : path.substr(0, last);
}

std::string NameOf(const std::string& path, char separator)
{
    const std::size_t last = path.rfind(separator);
    return last == std::string::npos ? path : path.substr(last + 1);
}

namespace {

constexpr std::string_view kNewFileMark = ".new-";

}  // namespace

std::string NewFilePath(const std::string& path, unsigned long process, unsigned long number)
{
    return path + std::string(kNewFileMark) + std::to_string(process) + "-" +
           std::to_string(number);
}

bool IsNewFileOf(std::string_view entry, std::string_view name)
{
    if (entry.size() <= name.size() + kNewFileMark.size() || entry.substr(0, name.size()) != name)
        return false;
    entry.remove_prefix(name.size());
    if (entry.substr(0, kNewFileMark.size()) != kNewFileMark)
        return false;
    entry.remove_prefix(kNewFileMark.size());
    // PROCESS-NUMBER: two runs of digits.
    const std::size_t dash = entry.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == entry.size())
        return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (i != dash && (entry[i] < '0' || entry[i] > '9'))
            return false;
    }
    return true;
}

void CheckInOut(TFile& file)
{
    if (const int code = std::exchange(file.ioResult, 0); code != 0)
        throw EInOutError(code, std::exchange(file.systemError, 0), file.length);
}

}  // namespace drumo
