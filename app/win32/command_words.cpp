// The command line's words on Windows: the UTF-16 command line, split into
// words by the C run-time, as UTF-8.
#include "app/command_line.h"

#include "platform/win32/wide.h"

#include <windows.h>

// msvcrt's own reading of the wide command line, which the run-time's start
// calls only for a wide main; it has no declaration in the headers.
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                                      int expandWildcards, int* startupInfo);

namespace drumo {

const System kThisSystem = kWin32;

// The help word of Windows' own commands.
const char* const kSystemHelpWord = "/?";

std::vector<std::string> CommandLineWords(int /*argc*/, char* /*argv*/[])
{
    int count = 0;
    wchar_t** words = nullptr;
    wchar_t** environment = nullptr;
    int startupInfo = 0;  // the new-handler mode: unchanged
    std::vector<std::string> utf8;
    if (__wgetmainargs(&count, &words, &environment, 0, &startupInfo) < 0 || words == nullptr)
        return utf8;
    for (int i = 1; i < count; ++i) {
        utf8.emplace_back();
        Utf8(words[i], utf8.back());
    }
    return utf8;
}

}  // namespace drumo
