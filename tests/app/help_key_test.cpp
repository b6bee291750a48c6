#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/backend/virtual_keys.h"
#include "platform/win/directories.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temp_folder.h"

namespace app_test {
namespace {

namespace vk = backend::vk;

// A stand-in for the desktop's viewer on PATH that notes what it was asked
// to open.
class FakeViewer {
 public:
  FakeViewer() : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const std::string script = bin_.File("xdg-open");
    test_support::WriteBytes(script, "#!/bin/sh\necho \"$@\" >> '" + Calls() + "'\n");
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (bin_.path().string() + ":" + old_path_).c_str(), 1);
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

}  // namespace
}  // namespace app_test
