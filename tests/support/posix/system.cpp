// The parts of the test folders that ask the system itself (POSIX).
#include "tests/support/posix/as_user.h"
#include "tests/support/temp_folder.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace drumo::test {

namespace fs = std::filesystem;

// The caller owns the new folder and has to remove it. mkdtemp overwrites the X's in `templ`
// itself, so the string returned is the final path.
fs::path MakeTempFolder()
{
    std::string templ = (fs::temp_directory_path() / "drumo-test-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + templ);
    return templ;
}

// Gives the names as readdir delivers them, unsorted, without the two dot entries.
std::vector<std::string> DirectoryOrder(const fs::path& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        throw std::system_error(errno, std::generic_category(), "opendir " + folder.string());
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// The count includes the descriptor the iterator itself holds, so compare two counts rather than
// reading one as exact.
int OpenDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A null value removes the variable; an empty one sets it to empty.
void SetEnvironment(const char* name, const char* value)
{
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

int ExitStatusAsUser(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    // The group is changed first, since after setuid the process would no longer have the right to
    // change it.
    if (pid == 0) {
        // nobody's user and group
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCouldNotBecomeTheUser);
        // Changes `body` makes to memory stay in the child; only the low eight bits of its result
        // come back, so 256 would read as 0. _exit skips the exit handlers and stdio buffers
        // inherited from the parent.
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        throw std::system_error(errno, std::generic_category(), "waitpid");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace drumo::test
