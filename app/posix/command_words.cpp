// The command line's words on Linux: argv's bytes as they are.
#include "app/command_line.h"

#include <algorithm>

namespace drumo {

const System kThisSystem = kPosix;

const char* const kSystemHelpWord = nullptr;

std::vector<std::string> CommandLineWords(int argc, char* argv[])
{
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace drumo
