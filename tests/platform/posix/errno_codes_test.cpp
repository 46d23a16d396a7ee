// The codes chosen for POSIX errno values.
#include "platform/errors.h"
#include "platform/posix/errno_codes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace drumo {
namespace {

struct ErrnoCode {
    int err;
    const char* name;
    int code;
};

void PrintTo(const ErrnoCode& c, std::ostream* out)
{
    *out << c.name;
}

// The errno values with a fixed code.
// clang-format off
const ErrnoCode kFixedCodes[] = {
    {ENOENT, "ENOENT", 3},   {ENOTDIR, "ENOTDIR", 3}, {EACCES, "EACCES", 5},
    {EPERM, "EPERM", 5},     {EISDIR, "EISDIR", 5},   {EMFILE, "EMFILE", 4},
    {ENFILE, "ENFILE", 4},   {EROFS, "EROFS", 19},    {ETXTBSY, "ETXTBSY", 32},
    {EBUSY, "EBUSY", 32},    {ENOSPC, "ENOSPC", 112}, {EDQUOT, "EDQUOT", 112},
};
// clang-format on

class ErrnoCodes : public testing::TestWithParam<ErrnoCode> {};

TEST_P(ErrnoCodes, CodeOfErrno)
{
    EXPECT_EQ(ErrorCodeFromErrno(GetParam().err), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrnoCodes, testing::ValuesIn(kFixedCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ErrnoCodeRule, OtherErrnoValuesNeverBorrowAMeaningOfTheirOwn)
{
    // Codes whose message or meaning belongs to a situation of its own: any
    // other errno must not be reported as one of them, nor as 0 (no error).
    const std::set<int> reserved = {0, 2, 3, 4, 5, 19, 32, 100, 101, 106, 112};
    std::set<int> fixed;
    for (const ErrnoCode& c : kFixedCodes)
        fixed.insert(c.err);
    for (int err = 1; err < 134; ++err) {
        if (fixed.count(err) != 0)
            continue;
        const int code = ErrorCodeFromErrno(err);
        EXPECT_EQ(reserved.count(code), 0u)
            << "errno " << err << " (" << std::strerror(err) << ") gives code " << code << ", \""
            << InOutErrorMessage(code) << "\"";
    }
}

}  // namespace
}  // namespace drumo
