// The tag reader of the build, for test programs that press with --tags
// in-process (drumo_use_tag_reader in tests/CMakeLists.txt).
#pragma once

#include "tags/process.h"

#include <string>

namespace drumo::test {

inline std::string BuiltTagReader()
{
    return RunningProgramFolder() + DRUMO_TAG_READER_FROM_TEST;
}

}  // namespace drumo::test
