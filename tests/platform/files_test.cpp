// The record-file routines on their own, on every platform: the steps a file
// variable runs through, and the calls it is served by.
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace drumo {
namespace {

namespace fs = std::filesystem;

// A file variable is served until it is closed by the calls it was bound
// with, even when other calls are put in place meanwhile: the file is
// written and closed by the calls that opened it.
TEST(FileVariable, KeepsTheCallsItWasBoundWith)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    const int handlesBefore = test::OpenDescriptorCount();
    const std::uint8_t byte = 0x2A;

    TFile file;
    {
        const test::FaultGuard recording;
        AssignFile(file, "records");
    }
    Rewrite(file, 1);
    CheckInOut(file);
    BlockWrite(file, &byte);
    CheckInOut(file);
    CloseFile(file);
    CheckInOut(file);

    EXPECT_EQ(test::Calls().opens, 1);
    EXPECT_EQ(test::Calls().writes, 1);
    EXPECT_EQ(test::Calls().closes, 1);
    EXPECT_EQ(test::ReadFile(temp.path / "records"), std::vector<std::uint8_t>{0x2A});
    EXPECT_EQ(test::OpenDescriptorCount(), handlesBefore);
}

// A file variable that goes out of scope while open is closed, by its calls.
TEST(FileVariable, IsClosedWhenItGoesOutOfScope)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    const int handlesBefore = test::OpenDescriptorCount();
    {
        const test::FaultGuard recording;
        TFile file;
        AssignFile(file, "records");
        Rewrite(file, 1);
        CheckInOut(file);
    }
    EXPECT_EQ(test::Calls().closes, 1);
    EXPECT_EQ(test::OpenDescriptorCount(), handlesBefore);
    EXPECT_TRUE(fs::is_regular_file(temp.path / "records"));
}

// Steps on a file that is not open record a code rather than reaching the
// system, and the check raises it once.
TEST(FileVariable, StepsOnAClosedFileFail)
{
    const std::uint8_t byte = 0;
    TFile file;
    AssignFile(file, "never-opened");
    BlockWrite(file, &byte);
    EXPECT_THROW(CheckInOut(file), EInOutError);
    EXPECT_NO_THROW(CheckInOut(file));
    CloseFile(file);
    EXPECT_THROW(CheckInOut(file), EInOutError);
}

}  // namespace
}  // namespace drumo
