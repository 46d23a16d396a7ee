// The window program's command line: [--choose] [--tags]
// [--tag-charset=CHARSET] [FOLDER], -h/--help and -V/--version, and on Linux
// Qt's own options (-platform NAME, -style NAME, -display DISPLAY, ...).
#pragma once

#include "output/press.h"

#include <optional>

// Run before the application object exists, so that no display is needed.
// On Linux --help and --version print and end the program with exit code 0,
// and a wrong command line (an unknown option, a second FOLDER, a wrong
// --tag-charset) is told on standard error with exit code 2. Windows' window
// program has no console: there EnterStartFolder answers them in a box.
// Returns the exit code when the program is to end now.
std::optional<int> AnswerWithoutDisplay(int argc, char* argv[]);

// Reads the rest of the command line (on Linux, Qt's own options already
// taken out by the application object). With a FOLDER it becomes the
// current folder, so that every press works there; without one, --choose
// (Linux) asks for the card's folder first. A folder that cannot be entered
// is reported in the error box. On Windows --help (-h, /?) and --version
// (-V) are answered in a box captioned with the application's title, and a
// wrong command line in the error box with the usage. Returns the exit code
// when the program is to end now: 0 after help, the version or a cancelled
// choice, 1 after a folder that cannot be entered, 2 after a wrong command
// line.
std::optional<int> EnterStartFolder(int argc, char* argv[]);

// What the command line asks of every press (--tags, --tag-charset), read
// anew from the command line that the application keeps at each call, so
// that nothing of it is held between presses. A wrong command line has
// already ended the program.
drumo::PressOptions CommandLinePressOptions();
