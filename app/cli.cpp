// drumo-itunesdb-cli: one press from the command line.
#include "output/press.h"
#include "platform/errors.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kProgram[] = "drumo-itunesdb-cli";

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "Usage: %s [-C DIR]\n"
                 "Write iTunes/iTunes_Control/iTunes/iTunesdb for up to 25 .mp3 and .m4a\n"
                 "files of the current folder (the root of the phone's memory card).\n"
                 "\n"
                 "  -C DIR     work in DIR instead of the current folder\n"
                 "  --help     show this help and exit\n"
                 "  --version  show the version and exit\n"
                 "\n"
                 "Exit status: 0 written, 1 failed, 2 wrong usage.\n",
                 kProgram);
}

void PrintFailure(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgram, drumo::MessageForDisplay(message).c_str());
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s 1.1.0\n", kProgram);
            return 0;
        }
        if (arg == "-C" && i + 1 < argc) {
            folders.emplace_back(argv[++i]);
        } else if (arg.size() > 2 && arg.substr(0, 2) == "-C") {
            folders.emplace_back(arg.substr(2));
        } else {
            PrintUsage(stderr);
            return 2;
        }
    }
    // Each -C is taken relative to the one before, as make and git do.
    for (const std::string& folder : folders) {
        if (chdir(folder.c_str()) != 0) {
            PrintFailure("cannot change to folder \"" + folder + "\": " + std::strerror(errno));
            return 1;
        }
    }
    try {
        drumo::CreateDatabase();
    } catch (const drumo::Exception& error) {
        PrintFailure(error.Message());
        return 1;
    } catch (const std::exception& error) {
        PrintFailure(error.what());
        return 1;
    }
    return 0;
}
