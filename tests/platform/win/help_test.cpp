#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/win/directories.h"
#include "platform/win/help.h"
#include "tests/support/temp_folder.h"

namespace win {
namespace {

TEST(Help, AHelpFileIsTheLowerCasePageBesideTheProgram) {
  const std::filesystem::path page =
      std::filesystem::path(GetModuleFileName()).parent_path() / "helptest.html";
  std::filesystem::remove(page);
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP"), std::nullopt);  // not installed
  test_support::WriteBytes(page.string(), "<html></html>");
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP"), page.string());
  EXPECT_EQ(InstalledHelpPage("HelpTest.hlp"), page.string());
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\"), std::nullopt);
  std::filesystem::remove(page);
}

TEST(Help, TheAddressEscapesThePathAndNamesTheTopic) {
  EXPECT_EQ(HelpAddress("/opt/tolvenar/tolvenar.html", 1000),
            "file:///opt/tolvenar/tolvenar.html#1000");
  EXPECT_EQ(HelpAddress("/a b/\xC3\xBC#?.html", 1002), "file:///a%20b/%C3%BC%23%3F.html#1002");
}

TEST(Help, OnlyTheContextCommandOpensAnything) {
  EXPECT_FALSE(WinHelp(0, "C:\\ANY\\NOPAGE.HLP", HELP_CONTEXT, 1000));
  EXPECT_FALSE(WinHelp(0, nullptr, HELP_CONTEXT, 1000));
  EXPECT_FALSE(WinHelp(0, "C:\\ANY\\NOPAGE.HLP", 0x0002, 0));
}

// The viewer is this program's own child, started without waiting for it,
// and reaped once it ends: nothing of it stays behind, not even a zombie.
TEST(Help, TheViewerIsStartedDirectlyAndReapedWhenItEnds) {
  const test_support::TempFolder bin;
  const std::string ends = bin.File("ends");
  test_support::WriteBytes(bin.File("xdg-open"),
                           "#!/bin/sh\necho $$ $PPID \"$1\" > " + bin.File("seen.tmp") + "\nmv " +
                               bin.File("seen.tmp") + " " + bin.File("seen") +
                               "\nwhile [ ! -e " + ends + " ]; do sleep 0.02; done\n");
  std::filesystem::permissions(bin.File("xdg-open"), std::filesystem::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.path().string() + ":" + old_path).c_str(), 1);
  const std::filesystem::path page =
      std::filesystem::path(GetModuleFileName()).parent_path() / "viewertest.html";
  test_support::WriteBytes(page.string(), "<html></html>");

  EXPECT_TRUE(WinHelp(0, "C:\\ANY\\VIEWERTEST.HLP", HELP_CONTEXT, 7));  // while the viewer runs
  ::setenv("PATH", old_path.c_str(), 1);
  std::filesystem::remove(page);
  const auto await = [](const std::function<bool()>& done) {
    for (int i = 0; i < 250 && !done(); ++i) ::usleep(20'000);
    return done();
  };
  ASSERT_TRUE(await([&] { return std::filesystem::exists(bin.File("seen")); }));
  long viewer = 0, parent = 0;
  std::string address;
  std::istringstream(test_support::ReadBytes(bin.File("seen"))) >> viewer >> parent >> address;
  EXPECT_EQ(parent, ::getpid());
  EXPECT_EQ(address, HelpAddress(page.string(), 7));
  test_support::WriteBytes(ends, "");
  const std::string entry = "/proc/" + std::to_string(viewer);
  EXPECT_TRUE(await([&] { return !std::filesystem::exists(entry); })) << "the viewer stays a zombie";
}

}  // namespace
}  // namespace win
