/*
 * Changes the whole process's current folder with chdir; on refusal errno is turned into text at
 * once, before another call can overwrite it.
 */
#include "app/folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace drumo {

bool EnterFolder(const std::string& folder, std::string& message)
{
    if (chdir(folder.c_str()) == 0)
        return true;
    message = std::strerror(errno);
    return false;
}

}  // namespace drumo
