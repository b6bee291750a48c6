/*
 * Checks the virtual clock of HeadlessBackend. At queues an action for a moment on that clock, and
 * WaitForEvent moves Now forward to the end of the timeout or to the next action, which it runs.
 * Events already queued stop a wait before it moves, so a caller drains them with PollEvent
 * between waits, as the message loop in the last test does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/virtual_keys.h"
#include "tests/platform/backend/headless/drain.h"

namespace backend {
namespace {

using std::chrono::milliseconds;

TEST(HeadlessClock, WaitJumpsToTheTimeoutOrTheNextActionWhicheverIsFirst) {
  HeadlessBackend b;
  std::vector<std::string> log;
  b.At(milliseconds{1200}, [&] { log.push_back("1200@" + std::to_string(b.Now().count())); });
  b.At(milliseconds{9000}, [&] { log.push_back("9000"); });

  EXPECT_EQ(b.Now(), milliseconds{0});
  b.WaitForEvent(milliseconds{1000});
  EXPECT_EQ(b.Now(), milliseconds{1000});
  EXPECT_TRUE(log.empty());

  // From 1000 the timeout would end at 6000, but the action at 1200 comes first and ends the wait
  // there. The action already sees the clock at its own time.
  b.WaitForEvent(milliseconds{5000});
  EXPECT_EQ(b.Now(), milliseconds{1200});
  EXPECT_EQ(log, std::vector<std::string>{"1200@1200"});

  // 1200 + 5000 = 6200, still short of the action at 9000, so the log does not grow.
  b.WaitForEvent(milliseconds{5000});
  EXPECT_EQ(b.Now(), milliseconds{6200});
  EXPECT_EQ(log.size(), 1u);
}

TEST(HeadlessClock, PendingEventsEndAWaitAtOnce) {
  HeadlessBackend b;
  const WindowId w = b.CreateWindow({.bounds = {0, 0, 10, 10}});
  b.ShowWindow(w, true);  // queues a paint and the focus
  b.WaitForEvent(milliseconds{5000});
  EXPECT_EQ(b.Now(), milliseconds{0});
  Drain(b);
  b.WaitForEvent(milliseconds{5000});
  EXPECT_EQ(b.Now(), milliseconds{5000});
}

TEST(HeadlessClock, ActionsRunInTimeOrderThenInTheOrderAdded) {
  HeadlessBackend b;
  std::string order;
  b.At(milliseconds{300}, [&] { order += 'c'; });
  b.At(milliseconds{100}, [&] {
    order += 'a';
    // Added for a time already due: runs in this same wait.
    b.At(milliseconds{50}, [&] { order += 'b'; });
  });
  b.At(milliseconds{300}, [&] { order += 'd'; });

  b.WaitForEvent(milliseconds{1000});
  EXPECT_EQ(order, "ab");
  EXPECT_EQ(b.Now(), milliseconds{100});  // not back to 50
  // Both actions set for 300 run in this one wait, c before d as they were added, and the clock
  // stops there instead of going on to 1100.
  b.WaitForEvent(milliseconds{1000});
  EXPECT_EQ(order, "abcd");
  EXPECT_EQ(b.Now(), milliseconds{300});
}

TEST(HeadlessClock, ZeroAndNegativeTimeoutsRunOnlyWhatIsDue) {
  HeadlessBackend b;
  int ran = 0;
  b.At(milliseconds{0}, [&] { ++ran; });
  b.At(milliseconds{10}, [&] { ++ran; });
  b.WaitForEvent(milliseconds{0});
  // The clock does not go back for a negative timeout, and the action run by the wait before is
  // not run again.
  b.WaitForEvent(milliseconds{-5});
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(b.Now(), milliseconds{0});
}

TEST(HeadlessClock, AnEndlessWaitWithNothingScriptedDoesNotOverflow) {
  HeadlessBackend b;
  b.WaitForEvent(milliseconds{100});
  // 100 plus the largest value would overflow, so the clock has to stop at the maximum.
  b.WaitForEvent(milliseconds::max());
  EXPECT_EQ(b.Now(), milliseconds::max());
}

// How the program waits: a five-second timer that a key press scripted at
// two seconds interrupts, then runs out; no real time passes.
TEST(HeadlessClock, AMessageLoopWithATimerRunsOnTheVirtualClock) {
  HeadlessBackend b;
  const WindowId w = b.CreateWindow({.bounds = {0, 0, 10, 10}});
  b.ShowWindow(w, true);
  b.At(milliseconds{2000}, [&] { b.PressKey(vk::kSpace, 0, " "); });

  const milliseconds deadline{5000};
  std::vector<milliseconds> key_times;
  while (b.Now() < deadline) {
    while (auto e = b.PollEvent())
      if (e->type == EventType::KeyDown) key_times.push_back(b.Now());
    // Passing the time that is left keeps the clock from overshooting: the first wait is for 5000
    // and stops at 2000 for the key, the second is for 3000 and ends on the deadline.
    b.WaitForEvent(deadline - b.Now());
  }
  EXPECT_EQ(key_times, std::vector<milliseconds>{milliseconds{2000}});
  EXPECT_EQ(b.Now(), deadline);
}

}  // namespace
}  // namespace backend
