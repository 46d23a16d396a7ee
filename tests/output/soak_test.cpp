// A long session: 1,000 presses in one process, every other one failing in
// one of several ways. Afterwards the process holds the descriptors and the
// heap it held before, and every successful press wrote the same bytes.
#include "output/press.h"
#include "platform/errors.h"
#include "tests/support/fault_calls.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DRUMO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRUMO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(DRUMO_ADDRESS_SANITIZER)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace drumo {
namespace {

namespace fs = std::filesystem;

// Bytes the program holds allocated, and how far that figure may drift
// over the soak without a leak.
//
// A leak of a single byte on every press of one kind (there are 100 presses
// of each failure kind and 500 successful ones) must exceed the drift.
// glibc counts whole chunks, at least 32 bytes for one byte asked, so such
// a leak adds some 3,000 bytes even when the allocator first serves it from
// chunks it had cached; leak-free presses leave the figure where it was, so
// one kilobyte is room enough. Under AddressSanitizer the allocator is the
// sanitizer's own and glibc's figures stay flat; the sanitizer counts the
// bytes asked for, exactly, so the same leak adds 100 bytes and no drift
// is allowed.
#if defined(DRUMO_ADDRESS_SANITIZER)
long long HeapInUse()
{
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
}
constexpr long long kHeapDrift = 0;
#else
long long HeapInUse()
{
    return static_cast<long long>(mallinfo2().uordblks);
}
constexpr long long kHeapDrift = 1024;
#endif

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
    test::FaultPlan plan;
    switch (failure) {
    case Failure::MissingFolder: break;
    case Failure::ReadOnlyMedium: plan.openError = EROFS; break;
    case Failure::MediumFull:
        plan.failingWrite = 1 + (round * 37) % static_cast<long>(kImageLength);
        plan.writeError = ENOSPC;
        break;
    case Failure::WriteStoresNothing:
        plan.failingWrite = 1 + (round * 53) % static_cast<long>(kImageLength);
        break;
    case Failure::CloseRefused: plan.closeError = EIO; break;
    }
    if (failure == Failure::MissingFolder)
        fs::rename(control, away);
    int code = 0;
    try {
        test::FaultGuard faults(plan);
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

// Empties the log of the calls that the last failing press made: it holds
// the new file's name, whose number grows with the presses, and is the
// test's own memory, not the program's.
void ForgetCallLog()
{
    const test::FaultGuard fresh;
}

TEST(PressSoak, ThousandPressesAlternatingSuccessAndFailure)
{
    test::CardFolder card({"a.mp3", "bb.m4a"});

    // One round of every kind first, so that whatever the run-time library
    // sets up once (exception pools, stream buffers) is in place before the
    // heap is measured.
    CreateDatabase();
    const std::vector<std::uint8_t> first = test::ReadFile(card.Database());
    ASSERT_EQ(first.size(), kImageLength);
    for (int kind = 0; kind < kFailureKinds; ++kind)
        FailingPress(static_cast<Failure>(kind), kind);

    const int descriptorsBefore = test::OpenDescriptorCount();
    ForgetCallLog();
    const long long heapBefore = HeapInUse();

    constexpr int kPresses = 1000;
    int wrongCodes = 0;
    int differentFiles = 0;
    for (int press = 0; press < kPresses; ++press) {
        if (press % 2 == 0) {
            CreateDatabase();
            if (test::ReadFile(card.Database()) != first)
                ++differentFiles;
        } else {
            const auto failure = static_cast<Failure>((press / 2) % kFailureKinds);
            if (FailingPress(failure, press) != ExpectedCode(failure))
                ++wrongCodes;
        }
    }

    ForgetCallLog();
    const long long heapGrowth = HeapInUse() - heapBefore;
    EXPECT_EQ(test::OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(wrongCodes, 0);
    EXPECT_EQ(differentFiles, 0);
    EXPECT_LE(heapGrowth, kHeapDrift) << "the heap grew by " << heapGrowth << " bytes";
}

}  // namespace
}  // namespace drumo
