// Names as the command line lists them: readable on the terminal or the
// Windows console they are shown on, whatever its code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace drumo {

// Whether `text` is well-formed UTF-8: every sequence complete and in its
// shortest form, no surrogate, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text);

// A name as the listing shows it: its bytes as they are, marked
// " (not UTF-8)" when they are not UTF-8 (a Linux name written in another
// encoding, which the database holds all the same).
std::string ListedName(std::string_view name);

// Writes UTF-8 text to `out`: to a Windows console as wide characters
// (WriteConsoleW), so that every letter shows; anywhere else (a file, a
// pipe, a Linux terminal) as its bytes.
void WriteText(std::FILE* out, std::string_view text);

}  // namespace drumo
