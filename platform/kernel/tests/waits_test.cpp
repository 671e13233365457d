/*
 * Tests events and waits through the Windows-style calls. Event wraps a handle in an object that
 * closes it at scope end. The tests check reset modes, how many waiters each signal lets through,
 * timeouts, the index and all-or-nothing rules of multi-object waits, argument checks, more
 * handles than the platform limit, and closing a handle during a wait.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "win/events.h"
#include "win/handles.h"
#include "win/last_error.h"
#include "win/waits.h"

namespace {

struct Event {
  explicit Event(BOOL manual, BOOL initial = FALSE) : handle(CreateEventW(nullptr, manual, initial, nullptr)) {}
  ~Event() { CloseHandle(handle); }
  HANDLE handle;
};

TEST(Events, ManualAndAutomaticResetOnASatisfiedWait) {
  struct Case {
    BOOL manual;
    DWORD secondWait;
  } cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
  for (const Case& c : cases) {
    Event event(c.manual);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetEvent(event.handle));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), c.secondWait) << "manual " << c.manual;
    ASSERT_TRUE(ResetEvent(event.handle));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
  }
}

TEST(Events, InitialStateAndBadHandles) {
  Event on(TRUE, TRUE);
  EXPECT_EQ(WaitForSingleObject(on.handle, 0), WAIT_OBJECT_0);
  HANDLE bogus = reinterpret_cast<HANDLE>(0x7777770);
  EXPECT_FALSE(SetEvent(bogus));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
  // Named events are not supported, so the create fails.
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"named"), nullptr);
}

TEST(Events, AutomaticResetReleasesExactlyOneWaiterPerSet) {
  Event event(FALSE);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] {
      if (WaitForSingleObject(event.handle, INFINITE) == WAIT_OBJECT_0) ++released;
    });
  // Each set releases a waiter (also one that starts waiting only after it);
  // a moment later still no other.
  for (int set = 1; set <= 4; ++set) {
    SetEvent(event.handle);
    while (released.load() < set) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(released.load(), set);
  }
  for (auto& waiter : waiters) waiter.join();
}

TEST(Waits, TimeOutsTable) {
  Event event(TRUE);
  for (DWORD ms : {0u, 1u, 30u}) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event.handle, ms), WAIT_TIMEOUT);
    // A timeout also sets ERROR_TIMEOUT, and the elapsed time is never below the requested time.
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
  }
}

TEST(Waits, WaitAnyGivesTheLowestSignalledIndexAndTakesOnlyIt) {
  Event a(FALSE), b(FALSE), c(FALSE);
  HANDLE handles[] = {a.handle, b.handle, c.handle};
  SetEvent(c.handle);
  SetEvent(b.handle);
  // b at index 1 wins over c, and only b is reset; c is taken by the next wait.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(Waits, WaitAllTakesEveryObjectAtOnceOrNone) {
  Event a(FALSE), b(FALSE);
  HANDLE handles[] = {a.handle, b.handle};
  SetEvent(a.handle);
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_TIMEOUT);
  // This wait takes a, an automatic-reset event, so it is set again below.
  EXPECT_EQ(WaitForSingleObject(a.handle, 0), WAIT_OBJECT_0) << "a failed wait-all must not take a";
  SetEvent(a.handle);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(b.handle);
  });
  // Blocks until the setter sets b about 20 ms later, then takes both events together.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, INFINITE), WAIT_OBJECT_0);
  setter.join();
  // Both automatic-reset events were consumed by the wait-all.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(Waits, BadArgumentsFail) {
  Event a(TRUE);
  HANDLE twice[] = {a.handle, a.handle};
  struct Case {
    DWORD count;
    const HANDLE* handles;
    BOOL all;
  } cases[] = {{0, twice, FALSE}, {1, nullptr, FALSE}, {2, twice, TRUE}};
  for (const Case& c : cases) {
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  SetEvent(a.handle);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0) << "wait-any may name an object twice";
}

TEST(Waits, MoreHandlesThanThePlatformLimit) {
  constexpr int kCount = 300;
  std::vector<HANDLE> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Index 270 is beyond the platform limit that the test's name refers to.
    SetEvent(handles[270]);
  });
  EXPECT_EQ(WaitForMultipleObjects(kCount, handles.data(), FALSE, INFINITE), WAIT_OBJECT_0 + 270);
  setter.join();
  // Index 258 has the value of WAIT_TIMEOUT: the last error tells them apart.
  SetEvent(handles[258]);
  ResetEvent(handles[270]);
  EXPECT_EQ(WaitForMultipleObjects(kCount, handles.data(), FALSE, 0), WAIT_OBJECT_0 + 258);
  // ERROR_SUCCESS shows the result is a signalled object and not a timeout.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  ResetEvent(handles[258]);
  EXPECT_EQ(WaitForMultipleObjects(kCount, handles.data(), FALSE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  for (int i = 0; i < kCount; ++i) SetEvent(handles[i]);
  // A wait-all over all 300 handles succeeds once every event is set.
  EXPECT_EQ(WaitForMultipleObjects(kCount, handles.data(), TRUE, 0), WAIT_OBJECT_0);
  for (HANDLE h : handles) CloseHandle(h);
}

TEST(Waits, ClosingAHandleWhileAnotherThreadWaitsKeepsTheObjectAlive) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Usually the waiter is inside its wait when the handle goes (then it times
  // out normally); on a busy machine the close may come first (then the
  // handle is refused). Either way nothing is used after it was freed.
  std::thread waiter([&] {
    DWORD result = WaitForSingleObject(event, 200);
    EXPECT_TRUE(result == WAIT_TIMEOUT || (result == WAIT_FAILED && GetLastError() == ERROR_INVALID_HANDLE));
  });
  // Gives the waiter time to start its 200 ms wait before the handle is closed.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(CloseHandle(event));
  waiter.join();
}

}  // namespace
