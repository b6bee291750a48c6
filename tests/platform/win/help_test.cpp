#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace win
