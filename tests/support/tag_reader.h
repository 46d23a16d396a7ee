// The tag reader of the build, for test programs that press with --tags
// in-process (drumo_use_tag_reader in tests/CMakeLists.txt).
#pragma once

#include "tags/process.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <string>

namespace drumo::test {

inline std::string BuiltTagReader()
{
    return RunningProgramFolder() + DRUMO_TAG_READER_FROM_TEST;
}

// For readers that crash on purpose (the stand-in, TagLib on a hostile
// file): in a sanitized build their crash is the system's, as it is in any
// other, not a sanitizer's report. (The option means nothing elsewhere.)
struct ReaderCrashesPlainly {
    EnvironmentSetting asan{"ASAN_OPTIONS", Appended("ASAN_OPTIONS", ":handle_segv=0")};

    static std::string Appended(const char* name, const char* options)
    {
        const char* before = std::getenv(name);
        return std::string(before != nullptr ? before : "") + options;
    }
};

}  // namespace drumo::test
