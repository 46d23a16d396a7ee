// One press: scan the current folder, build the database image and write
// it to the database file.
#pragma once

#include "scan/scan.h"
#include "tags/text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace drumo {

// The database file, relative to the current folder, written as Windows
// writes paths (the file layer gives POSIX its "/"). Its three folders must
// exist; nothing here creates them.
inline constexpr char DatabasePath[] = "iTunes\\iTunes_Control\\iTunes\\iTunesdb";

// What a press is asked for beyond the default one, which lists every track
// under its file name and the fixed texts. It holds no state of a press.
struct PressOptions {
    int limit = MaxMusicFiles;  // the names taken at most, 1 to MusicFilesCeiling (--limit)
    ScanOrder order = ScanOrder::Folder;  // which names come first (--order); Tags needs tags
    bool subfolders = false;              // take the music of the folders below too (--subfolders)
    bool tags = false;                    // read the files' tags (--tags)
    TagCharset tagCharset = TagCharset::Auto;  // how 8-bit tag text is read
    std::string tagReader;  // the tag reader's absolute path; empty: the installed one
};

// Runs one press in the current folder. Raises EInOutError when the file
// cannot be written.
void CreateDatabase(const PressOptions& options = {});

// Replaces the database file with `length` bytes, one write request per
// byte, written into a new file beside it that takes its place only once
// flushed. Raises EInOutError at the first failed step; a step that fails
// before the replacement leaves the database as it was, and no new file.
void WriteDatabaseFile(const std::uint8_t* bytes, std::size_t length);

}  // namespace drumo
