// The tag reader's side of its two pipes and its own limits, one backend
// per system.
#pragma once

#include <cstddef>
#include <string_view>

namespace drumo {

// First thing: standard input and output made byte streams, and no crash
// of the reader leaves anything behind (a core file in the card's folder,
// a box on the screen).
void PrepareReader();

// After the handshake, before any file: at most `memoryMegabytes` of memory
// (none given: 0) and `cpuSeconds` of processor time for each file (the
// press bounds it on Windows, with the process's job object).
void LimitReader(unsigned memoryMegabytes, unsigned cpuSeconds);

// Before each file: its processor time starts anew.
void RenewCpuLimit(unsigned cpuSeconds);

// Up to `size` bytes of standard input into `bytes`; 0 at its end or on an
// error.
std::size_t ReadInput(char* bytes, std::size_t size);

// All of `bytes` to standard output; false when that fails.
bool WriteOutput(std::string_view bytes);

}  // namespace drumo
