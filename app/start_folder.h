// The window program's start folder: the card's folder that every press
// works in, entered before the form exists.
#pragma once

#include "app/command_line.h"

#include <optional>

namespace drumo {

// Enters the FOLDER of `line`; without one, --choose (Linux) asks for the
// card's folder first, and with neither the program stays in the folder it
// was started in. A folder that cannot be entered is reported in the error
// box. Returns the exit code when the program is to end now: 0 after a
// cancelled choice, 1 after a folder that cannot be entered.
std::optional<int> EnterStartFolder(const CommandLine& line);

}  // namespace drumo
