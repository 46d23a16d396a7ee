// The record-file routines on their own, on every platform: the steps a file
// variable runs through, and the calls it is served by.
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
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

    EXPECT_EQ(test::Calls().creates, 1);
    EXPECT_EQ(test::Calls().writes, 1);
    EXPECT_EQ(test::Calls().flushes, 1);
    EXPECT_EQ(test::Calls().moves, 1);
    EXPECT_EQ(test::ReadFile(temp.path / "records"), std::vector<std::uint8_t>{0x2A});
    EXPECT_EQ(test::DirectoryOrder(temp.path), std::vector<std::string>{"records"});
    EXPECT_EQ(test::OpenDescriptorCount(), handlesBefore);
}

// A file variable that goes out of scope while open is discarded, by its
// calls: its new file is removed and the bound file is left as it was.
TEST(FileVariable, IsDiscardedWhenItGoesOutOfScope)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    test::WriteFile(temp.path / "records", "old");
    const int handlesBefore = test::OpenDescriptorCount();
    {
        const test::FaultGuard recording;
        TFile file;
        AssignFile(file, "records");
        Rewrite(file, 1);
        CheckInOut(file);
        const std::uint8_t byte = 0x2A;
        BlockWrite(file, &byte);
        CheckInOut(file);
        EXPECT_EQ(test::DirectoryOrder(temp.path).size(), 2u) << "no new file beside it";
    }
    EXPECT_GE(test::Calls().closes, 1);
    EXPECT_EQ(test::Calls().unlinks, 1);
    EXPECT_EQ(test::OpenDescriptorCount(), handlesBefore);
    EXPECT_EQ(test::ReadFile(temp.path / "records"), std::vector<std::uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(test::DirectoryOrder(temp.path), std::vector<std::string>{"records"});
}

// Until the close the bound file is as it was; the close replaces it whole.
TEST(FileVariable, BoundFileChangesOnlyAtTheClose)
{
    test::TempFolder temp;
    test::CurrentFolder inside(temp.path);
    test::WriteFile(temp.path / "records", "old");
    TFile file;
    AssignFile(file, "records");
    Rewrite(file, 1);
    CheckInOut(file);
    const std::uint8_t byte = 0x2A;
    for (int i = 0; i < 5; ++i) {
        BlockWrite(file, &byte);
        CheckInOut(file);
        EXPECT_EQ(test::ReadFile(temp.path / "records"),
                  std::vector<std::uint8_t>({'o', 'l', 'd'}));
    }
    CloseFile(file);
    CheckInOut(file);
    EXPECT_EQ(test::ReadFile(temp.path / "records"), std::vector<std::uint8_t>(5, 0x2A));
    EXPECT_EQ(test::DirectoryOrder(temp.path), std::vector<std::string>{"records"});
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
