/*
 * Checks when a TTimer fires, using the clock of a headless backend and logging the time of each
 * firing. Most tests set up the timer, schedule its changes at given moments and run the
 * application loop until the main form closes. The last one skips the loop and calls
 * ProcessMessages once on a display that floods it with events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/timer.h"

namespace vcl {
namespace {

using std::chrono::milliseconds;

// A timer on a headless clock, with a main form so that the loop runs
// until `stop_at`, noting when the timer fires.
class TimerTest : public ::testing::Test {
 protected:
  void RunUntil(milliseconds stop_at) {
    // The closing has to be scheduled before Run, which does not return until the form closes.
    screen.At(stop_at, [this] { form->Close(); });
    application.Run();
  }

  backend::HeadlessBackend screen;
  TApplication application{screen};
  // Members are initialised in the order declared, so the form can use the application and the
  // timer can use the form. The handler refers to a list declared after it, which is fine because
  // it first runs inside RunUntil.
  TForm* form = [this] {
    TForm* f = nullptr;
    application.CreateForm(f);
    return f;
  }();
  TTimer* timer = [this] {
    auto* t = new TTimer(form);
    t->OnTimer = [this](TObject*) { fired.push_back(screen.Now().count()); };
    return t;
  }();
  std::vector<long long> fired;
};

TEST_F(TimerTest, FiresEveryIntervalWhileEnabled) {
  timer->SetInterval(300);
  RunUntil(milliseconds{1000});
  EXPECT_EQ(fired, (std::vector<long long>{300, 600, 900}));
}

TEST_F(TimerTest, IntervalZeroNeverFires) {
  timer->SetInterval(0);
  RunUntil(milliseconds{100'000});
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimerTest, EnablingAgainStartsAFreshFullInterval) {
  timer->SetInterval(500);
  screen.At(milliseconds{400}, [this] { timer->SetEnabled(false); });
  screen.At(milliseconds{700}, [this] { timer->SetEnabled(true); });
  RunUntil(milliseconds{1500});
  // The 100 ms left at 400 are not carried over, which would give 800. Enabling at 700 starts a
  // full 500, hence 1200; the next would be 1700, after the loop has ended.
  EXPECT_EQ(fired, (std::vector<long long>{1200}));
}

TEST_F(TimerTest, ADisabledTimerStaysQuiet) {
  timer->SetInterval(100);
  timer->SetEnabled(false);
  RunUntil(milliseconds{1000});
  EXPECT_TRUE(fired.empty());
}

// A display that is never quiet: every poll brings another event, and a
// millisecond passes with each.
class BusyDisplay : public backend::HeadlessBackend {
 public:
  static constexpr int kPolls = 1000;
  std::optional<backend::Event> PollEvent() override {
    // The flood has to end, or a caller that polls until nothing is left would not return.
    if (polls_ == kPolls) return std::nullopt;
    ++polls_;
    return backend::Event{.type = backend::EventType::MouseMove};
  }
  milliseconds Now() override { return HeadlessBackend::Now() + milliseconds{polls_}; }

 private:
  int polls_ = 0;
};

TEST(TimerOnABusyDisplay, FiresOnTimeBetweenEvents) {
  BusyDisplay display;
  TApplication application{display};
  TTimer timer{&application};
  timer.SetInterval(250);
  std::vector<long long> fired;
  timer.OnTimer = [&](TObject*) { fired.push_back(display.Now().count()); };
  application.ProcessMessages();  // the thousand events, one round
  // Due times are met while events are still arriving. If timers waited for an empty queue, 250
  // could not appear in the list.
  EXPECT_EQ(fired, (std::vector<long long>{250, 500, 750, 1000}));
}

}  // namespace
}  // namespace vcl
