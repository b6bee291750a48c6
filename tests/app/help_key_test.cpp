#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/backend/virtual_keys.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/notice_window.h"
#include "platform/win/directories.h"
#include "platform/win/help.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temp_folder.h"

namespace app_test {
namespace {

namespace vk = backend::vk;

// A stand-in for the desktop's viewer on PATH that notes what it was asked
// to open.
class FakeViewer {
 public:
  // `then` ends the viewer's script; without a script there is no viewer
  // at all on PATH.
  explicit FakeViewer(std::optional<std::string> then = "")
      : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    if (then) {
      const std::string script = bin_.File("xdg-open");
      test_support::WriteBytes(script, "#!/bin/sh\necho \"$@\" >> '" + Calls() + "'\n" + *then);
      ::chmod(script.c_str(), 0755);
    }
    // The shell the script runs in is found by its full path.
    ::setenv("PATH", (then ? bin_.path().string() + ":" + old_path_ : bin_.path().string()).c_str(), 1);
  }
  ~FakeViewer() { ::setenv("PATH", old_path_.c_str(), 1); }

  std::string Calls() const { return bin_.File("calls"); }
  // The viewer runs on its own; give it a moment to write.
  std::string WaitForCalls() const {
    for (int i = 0; i < 100 && !std::filesystem::exists(Calls()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(Calls()) ? test_support::ReadBytes(Calls()) : "";
  }

 private:
  test_support::TempFolder bin_;
  std::string old_path_;
};

std::string Beside(const std::string& page) {
  return (std::filesystem::path(win::GetModuleFileName()).parent_path() / page).string();
}

// Held down, F1 repeats; the help opens once all the same.
TEST_F(QuoteWindowTest, F1AloneOpensTheHelpPageAtTopic1000Once) {
  FakeViewer viewer;
  Run([&] {
    screen.PressKey(vk::kF1, backend::kShift);
    screen.PressKey(vk::kF1, backend::kCtrl);
    screen.PressKey(vk::kF1, backend::kAlt);
    screen.PressKey(vk::kF1, 0, {}, 4);
  });
  viewer.WaitForCalls();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // for any later viewers
  EXPECT_EQ(viewer.WaitForCalls(), "file://" + Beside("tolvenar-1000.html") + "\n");
}

TEST_F(QuoteWindowTest, F1InTheConfigurationDialogOpensTopic1002) {
  FakeViewer viewer;
  screen.At(std::chrono::milliseconds{100}, [&] { screen.PressKey(vk::kMultiply, backend::kCtrl); });
  screen.At(std::chrono::milliseconds{200}, [&] { screen.PressKey(vk::kF1); });
  screen.At(std::chrono::milliseconds{300}, [&] { screen.RequestClose(DialogId()); });
  Run();
  EXPECT_EQ(viewer.WaitForCalls(), "file://" + Beside("tolvenar-1002.html") + "\n");
}

backend::WindowId NoticeId(const backend::HeadlessBackend& screen) {
  for (backend::WindowId id : screen.Windows())
    if (screen.Title(id) == "Help") return id;
  return 0;
}

// A viewer that cannot start, or that ends in failure, is told of on stderr
// and in a notice below the quote window, which counts down all the same;
// the notice stays until a key.
struct FailingViewer {
  std::string name;
  std::optional<std::string> script;  // none: no viewer on PATH
  std::string reason;
};

class HelpFailureTest : public QuoteWindowTest, public ::testing::WithParamInterface<FailingViewer> {};

TEST_P(HelpFailureTest, IsToldWhileTheQuotationClosesOnTime) {
  FakeViewer viewer(GetParam().script);
  bool shown = false, quote_closed = false, notice_stays = false;
  std::string title_seen;
  screen.At(std::chrono::milliseconds{100}, [&] { screen.PressKey(vk::kF1); });
  screen.At(std::chrono::milliseconds{200}, [&] {
    // The viewer ends in real time, while the clock here stands.
    pollfd failed{win::FailedHelpViewerDescriptor(), POLLIN, 0};
    if (!NoticeId(screen) && failed.fd >= 0) ::poll(&failed, 1, 5000);
  });
  screen.At(std::chrono::milliseconds{300}, [&] {
    const backend::WindowId notice = NoticeId(screen);
    shown = notice && screen.IsVisible(notice);
    if (!shown) return;
    const backend::Rect quote = screen.Bounds(QuoteWindowId()), below = screen.Bounds(notice);
    EXPECT_GT(below.top, quote.bottom);
    EXPECT_EQ(screen.FocusedWindow(), notice);
    EXPECT_NE(vcl::Application->Notice()->Text().find(GetParam().reason), std::string::npos)
        << vcl::Application->Notice()->Text();
    screen.PressKey(vk::kF1);  // the key that asked, perhaps held still: the notice stays
  });
  screen.At(std::chrono::milliseconds{5050}, [&] {
    quote_closed = !screen.IsVisible(QuoteWindowId());
    notice_stays = NoticeId(screen) && screen.IsVisible(NoticeId(screen));
    screen.PressKey(vk::kSpace);
  });
  ::testing::internal::CaptureStderr();
  Run();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(quote_closed) << "the countdown was held up";
  EXPECT_TRUE(notice_stays);
  EXPECT_EQ(ended_at, std::chrono::milliseconds{5050}) << "the key closed the notice and the program";
  EXPECT_EQ(said, "tolven: the help cannot be shown: " + GetParam().reason + "\n");
}

// From the configuration dialog, the notice gives the focus back to the
// dialog, which is modal, not to the quote window beneath it.
TEST_F(QuoteWindowTest, ANoticeFromTheDialogGivesTheFocusBackToIt) {
  FakeViewer no_viewer(std::nullopt);
  backend::WindowId focus_after = 0, dialog = 0;
  screen.At(std::chrono::milliseconds{100}, [&] { screen.PressKey(vk::kMultiply, backend::kCtrl); });
  screen.At(std::chrono::milliseconds{200}, [&] { screen.PressKey(vk::kF1); });
  screen.At(std::chrono::milliseconds{300}, [&] {
    EXPECT_EQ(screen.FocusedWindow(), NoticeId(screen));
    screen.PressKey(vk::kSpace);
  });
  screen.At(std::chrono::milliseconds{400}, [&] {
    focus_after = screen.FocusedWindow();
    dialog = DialogId();
    screen.RequestClose(dialog);
  });
  ::testing::internal::CaptureStderr();
  Run();
  ::testing::internal::GetCapturedStderr();
  EXPECT_NE(dialog, 0u);
  EXPECT_EQ(focus_after, dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, HelpFailureTest,
    ::testing::Values(
        FailingViewer{"None", std::nullopt, "xdg-open is not installed (package xdg-utils)"},
        FailingViewer{"NoBrowser", "exit 3\n", "no web browser was found (xdg-open ended with status 3)"},
        FailingViewer{"Fails", "exit 4\n", "xdg-open ended with status 4"},
        FailingViewer{"Killed", "kill -9 $$\n", "xdg-open was stopped by signal 9"}),
    [](const ::testing::TestParamInfo<FailingViewer>& viewer) { return viewer.param.name; });

}  // namespace
}  // namespace app_test
