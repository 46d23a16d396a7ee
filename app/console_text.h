// The command line's text: names shown one to a line, and names and
// messages written readable on the terminal or the Windows console,
// whatever its code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace drumo {

// A name as the listing shows it, one name to a line: its bytes as they
// are, but each control character (U+0001-U+001F, U+007F) written as an
// escape, "\n", "\t", "\r" or "\xHH"; marked " (not UTF-8)" when the bytes
// are not UTF-8 (a Linux name written in another encoding, which the
// database holds all the same).
std::string ListedName(std::string_view name);

// Writes UTF-8 text to `out`: to a Windows console as wide characters
// (WriteConsoleW), so that every letter shows; anywhere else (a file, a
// pipe, a Linux terminal) as its bytes. Each system has its own
// (posix/console.cpp, win32/console.cpp).
void WriteText(std::FILE* out, std::string_view text);

}  // namespace drumo
