// GoogleTest's Notification is made of std::mutex, which MinGW's threads of
// the Win32 model do not have; this one, on a Win32 event, stands in for it.
// Forced in before GoogleTest's own headers in the Windows sweeps' build.
#ifndef VACUIZE_MINGW_GTEST_NOTIFICATION_H
#define VACUIZE_MINGW_GTEST_NOTIFICATION_H

#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification &) = delete;
    Notification &operator=(const Notification &) = delete;

    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace internal
}  // namespace testing

#endif
