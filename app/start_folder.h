// The window program's command line: [--choose] [--tags]
// [--tag-charset=CHARSET] [FOLDER], --help and --version.
#pragma once

#include "output/press.h"

#include <optional>

// Run before the application object exists, so that no display is needed:
// --help and --version print and end the program with exit code 0. Returns
// the exit code when the program is to end now.
std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]);

// Reads the rest of the command line (Qt's own options already taken out by
// the application object). With a FOLDER it becomes the current folder, so
// that every press works there; without one, --choose asks for the card's
// folder first. A folder that cannot be entered is reported in the error
// box. Returns the exit code when the program is to end now: 1 after a
// folder that cannot be entered or a wrong command line, 0 when the choice
// was cancelled.
std::optional<int> EnterStartFolder(int argc, char* argv[]);

// What the command line asks of every press (--tags, --tag-charset), read
// anew from the command line that the application keeps at each call, so
// that nothing of it is held between presses. EnterStartFolder has already
// refused a command line with a wrong value.
drumo::PressOptions CommandLinePressOptions();
