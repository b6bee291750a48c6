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
    screen.At(stop_at, [this] { form->Close(); });
    application.Run();
  }

  backend::HeadlessBackend screen;
  TApplication application{screen};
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
  EXPECT_EQ(fired, (std::vector<long long>{1200}));
}

TEST_F(TimerTest, ADisabledTimerStaysQuiet) {
  timer->SetInterval(100);
  timer->SetEnabled(false);
  RunUntil(milliseconds{1000});
  EXPECT_TRUE(fired.empty());
}

}  // namespace
}  // namespace vcl
