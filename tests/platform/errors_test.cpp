// Messages of input/output error codes, the codes chosen for POSIX errno
// values, and the "." rule of displayed messages.
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace drumo {
namespace {

struct CodeMessage {
    int code;
    const char* message;
};

void PrintTo(const CodeMessage& c, std::ostream* out)
{
    *out << c.code;
}

class InOutErrorMessages : public testing::TestWithParam<CodeMessage> {};

TEST_P(InOutErrorMessages, MessageOfCode)
{
    const CodeMessage& c = GetParam();
    EXPECT_EQ(InOutErrorMessage(c.code), c.message);
}

TEST_P(InOutErrorMessages, ErrorCarriesCodeAndMessage)
{
    const CodeMessage& c = GetParam();
    try {
        throw EInOutError(c.code);
    } catch (const Exception& error) {  // caught as the base class
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_STREQ(error.what(), c.message);
        const auto* io = dynamic_cast<const EInOutError*>(&error);
        ASSERT_NE(io, nullptr);
        EXPECT_EQ(io->ErrorCode(), c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InOutErrorMessages,
                         testing::Values(CodeMessage{2, "File not found"},
                                         CodeMessage{3, "Invalid filename"},
                                         CodeMessage{4, "Too many open files"},
                                         CodeMessage{5, "File access denied"},
                                         CodeMessage{100, "Read beyond end of file"},
                                         CodeMessage{101, "Disk full"},
                                         CodeMessage{106, "Invalid numeric input"},
                                         CodeMessage{1, "I/O error 1"},
                                         CodeMessage{6, "I/O error 6"},
                                         CodeMessage{19, "I/O error 19"},
                                         CodeMessage{32, "I/O error 32"},
                                         CodeMessage{99, "I/O error 99"},
                                         CodeMessage{102, "I/O error 102"},
                                         CodeMessage{112, "I/O error 112"},
                                         CodeMessage{1117, "I/O error 1117"},
                                         CodeMessage{0, "I/O error 0"}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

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
const ErrnoCode kFixedCodes[] = {
    {ENOENT, "ENOENT", 3},   {ENOTDIR, "ENOTDIR", 3}, {EACCES, "EACCES", 5},
    {EPERM, "EPERM", 5},     {EISDIR, "EISDIR", 5},   {EMFILE, "EMFILE", 4},
    {ENFILE, "ENFILE", 4},   {EROFS, "EROFS", 19},    {ETXTBSY, "ETXTBSY", 32},
    {EBUSY, "EBUSY", 32},    {ENOSPC, "ENOSPC", 112}, {EDQUOT, "EDQUOT", 112},
};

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

struct Display {
    const char* label;
    std::string message;
    std::string shown;
};

void PrintTo(const Display& d, std::ostream* out)
{
    *out << d.label;
}

class MessageForDisplayRule : public testing::TestWithParam<Display> {};

TEST_P(MessageForDisplayRule, AppendsADotAfterBytesSortingAfterIt)
{
    EXPECT_EQ(MessageForDisplay(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageForDisplayRule,
    testing::Values(Display{"EndsInLetter", "Invalid filename", "Invalid filename."},
                    Display{"EndsInDigit", "I/O error 112", "I/O error 112."},
                    Display{"EndsInDot", "Disk full.", "Disk full."},
                    Display{"EndsInExclamation", "Stop!", "Stop!"},
                    Display{"EndsInComma", "one,", "one,"},
                    Display{"EndsInHyphen", "a-", "a-"},  // 0x2D, just before "."
                    Display{"EndsInSpace", "a ", "a "},
                    Display{"EndsInSlash", "a/", "a/."},  // 0x2F, just after "."
                    Display{"EndsInColon", "a:", "a:."},
                    Display{"EndsInHighByte", "\xd0\xb0", "\xd0\xb0."},  // sorts as unsigned
                    Display{"OnlyADot", ".", "."},
                    Display{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace drumo
