#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/directories.h"
#include "platform/win/help.h"
#include "tests/support/temp_folder.h"

namespace win {
namespace {

// Each topic has a page of its own, "name-topic.html": beside the program,
// else in the installed program's data folder.
TEST(Help, ATopicIsALowerCasePageBesideTheProgramOrInstalled) {
  namespace fs = std::filesystem;
  const fs::path beside = fs::path(GetModuleFileName()).parent_path() / "helptest-1000.html";
  const fs::path installed = fs::path(InstalledDataFolder()) / "helptest-1000.html";
  fs::remove(beside);
  fs::remove(installed);
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1000), std::nullopt);  // not installed
  fs::create_directories(installed.parent_path());
  test_support::WriteBytes(installed.string(), "<html></html>");
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1000), installed.string());
  test_support::WriteBytes(beside.string(), "<html></html>");
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1000), beside.string());
  EXPECT_EQ(InstalledHelpPage("HelpTest.hlp", 1000), beside.string());
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1002), std::nullopt);  // no such topic
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\", 1000), std::nullopt);
  fs::remove(beside);
  fs::remove(installed);
}

TEST(Help, TheAddressEscapesThePathAndNeedsNoFragment) {
  EXPECT_EQ(HelpAddress("/usr/share/tolvenar/tolvenar-1000.html"),
            "file:///usr/share/tolvenar/tolvenar-1000.html");
  EXPECT_EQ(HelpAddress("/a b/\xC3\xBC#?.html"), "file:///a%20b/%C3%BC%23%3F.html");
}

TEST(Help, OnlyTheContextCommandOpensAnything) {
  EXPECT_FALSE(WinHelp(0, "C:\\ANY\\NOPAGE.HLP", HELP_CONTEXT, 1000));
  EXPECT_FALSE(WinHelp(0, nullptr, HELP_CONTEXT, 1000));
  EXPECT_FALSE(WinHelp(0, "C:\\ANY\\NOPAGE.HLP", 0x0002, 0));
}

}  // namespace
}  // namespace win
