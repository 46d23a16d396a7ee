// Messages of input/output error codes and the "." rule of displayed
// messages.
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>

namespace drumo {
namespace {

// Checks two tables of texts row by row. Each code in the first table goes through
// InOutErrorMessage directly and then through a thrown EInOutError, so both ways must give the
// same text. Codes with no wording of their own are expected as "I/O error " plus the number, as
// 112 is. The second table feeds whole messages to MessageForDisplay and compares what comes back.
struct CodeMessage {
    int code;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CodeMessage; without it a failing row is printed as raw bytes.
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
        // what() returns a character pointer, so the text is compared here; EXPECT_EQ would
        // compare addresses.
        EXPECT_STREQ(error.what(), c.message);
        const auto* io = dynamic_cast<const EInOutError*>(&error);
        // Leaves the test when the cast gave null, so the next line never dereferences a null
        // pointer.
        ASSERT_NE(io, nullptr);
        EXPECT_EQ(io->ErrorCode(), c.code);
    }
}

// clang-format off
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
// clang-format on

struct Display {
    // Becomes the test name's suffix, so it must be unique in the table and hold only characters
    // GoogleTest accepts in names.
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
    // The last byte decides: "I/O error 112" ends in 0x32, above 0x2E, and gains a dot, while
    // "Stop!" ends in 0x21 and stays as it is. The byte 0xB0 counts as 176; read as a signed char
    // it would be -80 and get no dot. An empty message stays empty.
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
                    Display{"OnlyADot", ".", "."}, Display{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace drumo
