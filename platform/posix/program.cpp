/*
 * Cuts the target of the /proc/self/exe link after its last slash.
 */
#include "platform/program.h"

#include <unistd.h>

#include <cstddef>

namespace drumo {

std::string RunningProgramFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long target silently, so a full buffer counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

}  // namespace drumo
