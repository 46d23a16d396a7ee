// The command line's text: its words and folders read as UTF-8 on Windows
// whatever the code page, and names and messages shown readable on the
// terminal or the Windows console, whatever its code page.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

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

// The command line's words after the program's name: on Windows read from
// the UTF-16 command line as UTF-8, so that every letter of a folder's name
// arrives whatever the code page; elsewhere argv's bytes as they are.
std::vector<std::string> CommandLineWords(int argc, char* argv[]);

// Makes `folder` (a word of CommandLineWords) the current folder. On
// failure returns false and sets `message` to the system's reason (UTF-8).
bool EnterFolder(const std::string& folder, std::string& message);

}  // namespace drumo
