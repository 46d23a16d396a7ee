// GoogleTest's Notification (one thread waits until another signals it)
// over a Win32 event. The Windows programs and their tests are built with
// the win32 thread model, whose run-time (GCC 12) has no std::mutex or
// std::condition_variable for GoogleTest's own Notification. Everything
// else in GoogleTest's Windows port uses the system's calls already.
#pragma once

#ifdef _WIN32
#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace testing::internal
#endif
