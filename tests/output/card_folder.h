// Test support for presses in real folders: a card folder in a fresh
// temporary directory (made the current folder), the open descriptors of the
// process, and file calls that fail on purpose.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace drumo::testing {

// A card root holding the given (empty) music files and the three folders
// of the database path. The constructor makes it the current folder; the
// destructor goes back and removes it.
struct CardFolder {
    explicit CardFolder(std::initializer_list<const char*> songs);
    ~CardFolder();
    CardFolder(const CardFolder&) = delete;
    CardFolder& operator=(const CardFolder&) = delete;

    std::filesystem::path root;
    std::filesystem::path previous;
};

// Number of descriptors the process holds open.
int OpenDescriptorCount();

// The whole content of a file; empty when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& content);

// Which file call fails and how; the others go to the system.
struct FaultPlan {
    int openErrno = 0;                // open refused with this errno; 0: real open
    long writesBeforeFault = -1;      // real writes before the failing one; -1: none fails
    int writeErrno = 0;               // the failing write: -1 with this errno, or 0 stored when 0
    bool refuseClose = false;         // close releases the descriptor, then reports EIO
};

// What the record-file layer asked of the system while a plan was in use.
struct CallLog {
    int opens = 0;
    long writes = 0;                  // write requests, failed ones included
    std::size_t largestWrite = 0;     // largest byte count of one request
    int closes = 0;
    int truncates = 0;
};

// Puts the plan's calls in place for the lifetime of the guard and restores
// the system's calls afterwards.
struct FaultGuard {
    explicit FaultGuard(const FaultPlan& plan);
    ~FaultGuard();
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;
};

// The calls made since the last FaultGuard was put in place.
const CallLog& Calls();

}  // namespace drumo::testing
