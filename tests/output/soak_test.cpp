// A long session: 1,000 presses in one process, every other one failing in
// one of several ways. Afterwards the process holds the descriptors and the
// heap it held before, and every successful press wrote the same bytes.
#include "card_folder.h"

#include "output/press.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace drumo::testing {
namespace {

namespace fs = std::filesystem;

// Bytes the program holds allocated. Under AddressSanitizer the allocator
// is the sanitizer's own and glibc's figures stay flat, so ask it instead.
long long HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// The database of a.mp3 and bb.m4a is 4631 bytes long.
constexpr std::size_t kImageLength = 4631;

enum class Failure { MissingFolder, ReadOnlyMedium, MediumFull, WriteStoresNothing, CloseRefused };
constexpr int kFailureKinds = 5;

// Runs one press that fails as `failure` says, varying where a write
// fails with `round`, and returns the error code it raised (0: none).
int FailingPress(Failure failure, int round)
{
    const fs::path control = "iTunes/iTunes_Control";
    const fs::path away = "iTunes/iTunes_Control.away";
    FaultPlan plan;
    switch (failure) {
    case Failure::MissingFolder: break;
    case Failure::ReadOnlyMedium: plan.openErrno = EROFS; break;
    case Failure::MediumFull:
        plan.writesBeforeFault = (round * 37) % static_cast<long>(kImageLength);
        plan.writeErrno = ENOSPC;
        break;
    case Failure::WriteStoresNothing:
        plan.writesBeforeFault = (round * 53) % static_cast<long>(kImageLength);
        break;
    case Failure::CloseRefused: plan.refuseClose = true; break;
    }
    if (failure == Failure::MissingFolder)
        fs::rename(control, away);
    int code = 0;
    try {
        FaultGuard faults(plan);
        CreateDatabase();
    } catch (const EInOutError& error) {
        code = error.ErrorCode();
    }
    if (failure == Failure::MissingFolder)
        fs::rename(away, control);
    return code;
}

int ExpectedCode(Failure failure)
{
    switch (failure) {
    case Failure::MissingFolder: return 3;
    case Failure::ReadOnlyMedium: return 19;
    case Failure::MediumFull: return 112;
    case Failure::WriteStoresNothing: return 101;
    case Failure::CloseRefused: return 1;
    }
    return -1;
}

TEST(PressSoak, ThousandPressesAlternatingSuccessAndFailure)
{
    CardFolder card({"a.mp3", "bb.m4a"});

    // One round of every kind first, so that whatever the run-time library
    // sets up once (exception pools, stream buffers) is in place before the
    // heap is measured.
    CreateDatabase();
    const std::vector<std::uint8_t> first = ReadWholeFile(DatabasePath);
    ASSERT_EQ(first.size(), kImageLength);
    for (int kind = 0; kind < kFailureKinds; ++kind)
        FailingPress(static_cast<Failure>(kind), kind);

    const int descriptorsBefore = OpenDescriptorCount();
    const long long heapBefore = HeapInUse();

    constexpr int kPresses = 1000;
    int wrongCodes = 0;
    int differentFiles = 0;
    for (int press = 0; press < kPresses; ++press) {
        if (press % 2 == 0) {
            CreateDatabase();
            if (ReadWholeFile(DatabasePath) != first)
                ++differentFiles;
        } else {
            const auto failure = static_cast<Failure>((press / 2) % kFailureKinds);
            if (FailingPress(failure, press) != ExpectedCode(failure))
                ++wrongCodes;
        }
    }

    const long long heapGrowth = HeapInUse() - heapBefore;
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(wrongCodes, 0);
    EXPECT_EQ(differentFiles, 0);
    // A leak of a single byte on every press of one kind (100 presses of
    // each failure kind, 500 successful ones) costs at least a 32-byte heap
    // chunk (under AddressSanitizer: the byte, its red zone and alignment)
    // 100 times: some 3,000 bytes even when the allocator first serves the
    // leaks from chunks it had cached. Presses that leak nothing leave the
    // figure exactly where it was, so one kilobyte is room enough.
    EXPECT_LE(heapGrowth, 1024) << "the heap grew by " << heapGrowth << " bytes";
}

}  // namespace
}  // namespace drumo::testing
