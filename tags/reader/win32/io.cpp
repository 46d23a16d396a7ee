// The press puts the reader in a job object that bounds its memory and
// processor time: nothing is limited from inside.
#include "tags/reader/io.h"

#include <windows.h>

namespace drumo {

void PrepareReader()
{
    // No box for a crash or a missing disk: the reader just ends.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void LimitReader(unsigned /*memoryMegabytes*/, unsigned /*cpuSeconds*/) {}

void RenewCpuLimit(unsigned /*cpuSeconds*/) {}

std::size_t ReadInput(char* bytes, std::size_t size)
{
    DWORD got = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), bytes, static_cast<DWORD>(size), &got, nullptr))
        return 0;
    return got;
}

bool WriteOutput(std::string_view bytes)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD put = 0;
        if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) ||
            put == 0)
            return false;
        bytes.remove_prefix(put);
    }
    return true;
}

}  // namespace drumo
