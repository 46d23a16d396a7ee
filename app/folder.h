// Entering a folder named on a command line, as each system does it.
#pragma once

#include <string>

namespace drumo {

// Makes `folder` (a word of CommandLineWords, UTF-8 on Windows) the current
// folder. On failure returns false and sets `message` to the system's
// reason (UTF-8).
bool EnterFolder(const std::string& folder, std::string& message);

}  // namespace drumo
