// What the window program does differently on each system at its start
// (posix/window_start.cpp over Qt, win32/window_start.cpp over Win32).
#pragma once

#include "app/command_line.h"

#include <optional>
#include <string>

namespace drumo {

// Before the application object exists, so that no display is needed: on
// Linux --help and --version print and end the program with exit code 0,
// and a wrong command line is told on standard error with exit code 2, as
// the command-line program tells them. Windows' window program has no
// console: there AnswerInBox answers them. Returns the exit code when the
// program is to end now.
std::optional<int> AnswerWithoutDisplay(const CommandLine& line);

// Once the application has its title: on Windows --help (-h, /?) and
// --version (-V) are answered in a box captioned with the application's
// title, and a wrong command line in the error box with the usage. Returns
// the exit code when the program is to end now: 0 after help and the
// version, 2 after a wrong command line. On Linux there is nothing left to
// answer.
std::optional<int> AnswerInBox(const CommandLine& line);

// The folder that FOLDER names, in the bytes the system enters it by;
// none where the word names no folder to enter.
std::optional<std::string> CardFolderNamed(const std::string& word);

// The card's folder as the folder dialog of --choose gives it; none when
// the choice was cancelled.
std::optional<std::string> AskedCardFolder();

}  // namespace drumo
