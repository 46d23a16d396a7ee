// The running program's own place, from which it finds what it ships
// beside itself (its catalogues, the tag reader). The backend follows the
// target system: platform/posix/ (/proc/self/exe) or platform/win32/
// (GetModuleFileNameW).
#pragma once

#include <string>

namespace drumo {

// The folder of the running program, with its separator at the end, as
// UTF-8 on Windows; empty when the system does not tell it.
std::string RunningProgramFolder();

}  // namespace drumo
