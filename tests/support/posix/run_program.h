// Running a built program as a child of a test, its output caught (POSIX).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace drumo::test {

// How a program's run ended: its exit status (-1 when it did not exit,
// ended by a signal) and what it wrote to its standard output and error.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the folder `cwd`, its output going to files
// in `logs`. `inChild` runs in the child just before the program starts (to
// set its environment or limits); when it returns false the child ends
// with status 125.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd, const std::filesystem::path& logs,
                      const std::function<bool()>& inChild = {});

}  // namespace drumo::test
