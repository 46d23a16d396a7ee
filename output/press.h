// One press: scan the current folder, build the database image and write
// it to the database file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace drumo {

// The database file, relative to the current folder, written as Windows
// writes paths (the file layer gives POSIX its "/"). Its three folders must
// exist; nothing here creates them.
inline constexpr char DatabasePath[] = "iTunes\\iTunes_Control\\iTunes\\iTunesdb";

// Runs one press in the current folder. Raises EInOutError when the file
// cannot be written.
void CreateDatabase();

// Replaces the database file with `length` bytes, one write request per
// byte. Raises EInOutError at the first failed step; a write that fails
// part-way leaves the file at length 0 and closed.
void WriteDatabaseFile(const std::uint8_t* bytes, std::size_t length);

}  // namespace drumo
