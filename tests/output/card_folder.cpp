/*
 * Builds throwaway card folders for tests and puts counting, failing versions of four file calls
 * in front of the system's. A FaultGuard copies its plan into gPlan, clears gLog and installs
 * kFaultyCalls; each call through that table is then counted first and refused or passed on to
 * PosixFileCalls() afterwards. Plan and log are single globals, so guards must not nest: the end
 * of an inner one would also end the outer one's faults.
 */
#include "card_folder.h"

#include "platform/files.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace drumo::testing {

namespace fs = std::filesystem;

CardFolder::CardFolder(std::initializer_list<const char*> songs)
{
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the final name is
    // known only after the call.
    std::string templ = (fs::temp_directory_path() / "drumo-card-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root = templ;
    fs::create_directories(root / "iTunes" / "iTunes_Control" / "iTunes");
    for (const char* song : songs)
        WriteWholeFile(root / song, "");
    previous = fs::current_path();
    fs::current_path(root);
}

CardFolder::~CardFolder()
{
    std::error_code ignored;
    // Leave the folder before removing it. The error_code overloads keep a failure from throwing
    // out of the destructor.
    fs::current_path(previous, ignored);
    fs::remove_all(root, ignored);
}

int OpenDescriptorCount()
{
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr)
        return -1;
    int count = 0;
    // Skips "." and "..". With descriptors 0, 1 and 2 open, the listing adds its own: four are
    // counted, three returned.
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count - 1;  // the descriptor of this listing
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

namespace {

FaultPlan gPlan;
CallLog gLog;

int FaultyOpen(const char* path, int flags, mode_t mode)
{
    ++gLog.opens;
    if (gPlan.openErrno != 0) {
        errno = gPlan.openErrno;
        return -1;
    }
    return PosixFileCalls().open(path, flags, mode);
}

ssize_t FaultyWrite(int fd, const void* buffer, std::size_t count)
{
    ++gLog.writes;
    if (count > gLog.largestWrite)
        gLog.largestWrite = count;
    // The count includes this request: with writesBeforeFault = 2, requests 1 and 2 reach the
    // file, and 3 and all later ones fail.
    if (gPlan.writesBeforeFault >= 0 && gLog.writes > gPlan.writesBeforeFault) {
        if (gPlan.writeErrno == 0)
            return 0;
        errno = gPlan.writeErrno;
        return -1;
    }
    return PosixFileCalls().write(fd, buffer, count);
}

int FaultyClose(int fd)
{
    ++gLog.closes;
    const int result = PosixFileCalls().close(fd);
    if (gPlan.refuseClose && result == 0) {
        // As Linux does on a failed close: the descriptor is gone all the same.
        errno = EIO;
        return -1;
    }
    return result;
}

int FaultyTruncate(int fd, off_t length)
{
    ++gLog.truncates;
    return PosixFileCalls().ftruncate(fd, length);
}

const FileCalls kFaultyCalls{FaultyOpen, FaultyWrite, FaultyClose, FaultyTruncate};

}  // namespace

FaultGuard::FaultGuard(const FaultPlan& plan)
{
    gPlan = plan;
    gLog = CallLog{};
    SetFileCalls(&kFaultyCalls);
}

FaultGuard::~FaultGuard()
{
    SetFileCalls(nullptr);
}

const CallLog& Calls()
{
    return gLog;
}

}  // namespace drumo::testing
