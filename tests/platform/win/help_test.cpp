/*
 * Checks how a help file name and a topic number become a page on disk, a file address and a
 * running viewer. The page lookup is tried first with real files placed beside the test program
 * and in the installed folder, then with the user's languages; the address and the viewer's start
 * follow. These tests share the program's folder, the environment and the locale, so they use page
 * names of their own and put back what they change.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/rtl/translation.h"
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
  // A page left by a run that broke off would make the first lookup succeed, so both places are
  // cleared first.
  fs::remove(beside);
  fs::remove(installed);
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1000), std::nullopt);  // not installed
  fs::create_directories(installed.parent_path());
  // The installed page is written alone first; once the other exists too, the changed answer shows
  // which place wins.
  test_support::WriteBytes(installed.string(), "<html></html>");
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1000), installed.string());
  test_support::WriteBytes(beside.string(), "<html></html>");
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1000), beside.string());
  EXPECT_EQ(InstalledHelpPage("HelpTest.hlp", 1000), beside.string());
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\HELPTEST.HLP", 1002), std::nullopt);  // no such topic
  // A path that ends in a backslash has no file name to build a page name from.
  EXPECT_EQ(InstalledHelpPage("C:\\ANY\\", 1000), std::nullopt);
  fs::remove(beside);
  fs::remove(installed);
}

// A page of the user's language, in a folder named for it, comes before the
// English one; a language without pages falls back to the next, then English.
TEST(Help, ThePageOfTheUsersLanguageComesFirst) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(GetModuleFileName()).parent_path();
  const fs::path english = folder / "langtest-1000.html", french = folder / "fr/langtest-1000.html";
  fs::create_directories(french.parent_path());
  test_support::WriteBytes(english.string(), "<html></html>");
  test_support::WriteBytes(french.string(), "<html></html>");
  const auto page_for = [](const char* languages) {
    ::setenv("LANGUAGE", languages, 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    rtl::StartTranslation("/nonexistent");
    const std::optional<std::string> page = InstalledHelpPage("C:\\ANY\\LANGTEST.HLP", 1000);
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    // Unsetting the variables does not undo a locale already chosen in this process, so it is set
    // back by hand.
    std::setlocale(LC_MESSAGES, "C");
    return page;
  };
  // No fr_BE folder is made here, so the page must come from the plain "fr" one.
  EXPECT_EQ(page_for("fr_BE"), french.string());
  EXPECT_EQ(page_for("de:fr"), french.string());
  EXPECT_EQ(page_for("de"), english.string());
  fs::remove(english);
  fs::remove(french);
}

TEST(Help, TheAddressEscapesThePathAndNeedsNoFragment) {
  EXPECT_EQ(HelpAddress("/usr/share/tolvenar/tolvenar-1000.html"),
            "file:///usr/share/tolvenar/tolvenar-1000.html");
  // The two UTF-8 bytes of one letter are escaped separately, and a bare # or ? would end the path
  // in a URL; the slashes stay.
  EXPECT_EQ(HelpAddress("/a b/\xC3\xBC#?.html"), "file:///a%20b/%C3%BC%23%3F.html");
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
  // The script notes its process id, its parent's and its first argument. The rename makes "seen"
  // appear only when complete, and the loop keeps the script alive until "ends" exists.
  test_support::WriteBytes(bin.File("xdg-open"),
                           "#!/bin/sh\necho $$ $PPID \"$1\" > " + bin.File("seen.tmp") + "\nmv " +
                               bin.File("seen.tmp") + " " + bin.File("seen") +
                               "\nwhile [ ! -e " + ends + " ]; do sleep 0.02; done\n");
  std::filesystem::permissions(bin.File("xdg-open"), std::filesystem::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.path().string() + ":" + old_path).c_str(), 1);
  const std::filesystem::path page =
      std::filesystem::path(GetModuleFileName()).parent_path() / "viewertest-7.html";
  test_support::WriteBytes(page.string(), "<html></html>");

  EXPECT_TRUE(WinHelp(0, "C:\\ANY\\VIEWERTEST.HLP", HELP_CONTEXT, 7));  // while the viewer runs
  ::setenv("PATH", old_path.c_str(), 1);
  std::filesystem::remove(page);
  // Polls up to 250 times, 20 ms apart, so about five seconds at most, then checks a last time.
  const auto await = [](const std::function<bool()>& done) {
    for (int i = 0; i < 250 && !done(); ++i) ::usleep(20'000);
    return done();
  };
  ASSERT_TRUE(await([&] { return std::filesystem::exists(bin.File("seen")); }));
  long viewer = 0, parent = 0;
  std::string address;
  std::istringstream(test_support::ReadBytes(bin.File("seen"))) >> viewer >> parent >> address;
  // A shell or helper process in between would show up here as a different parent.
  EXPECT_EQ(parent, ::getpid());
  EXPECT_EQ(address, HelpAddress(page.string()));
  test_support::WriteBytes(ends, "");
  // An ended process keeps its /proc entry until its parent waits for it, so the entry vanishes
  // only after the reaping.
  const std::string entry = "/proc/" + std::to_string(viewer);
  EXPECT_TRUE(await([&] { return !std::filesystem::exists(entry); })) << "the viewer stays a zombie";
}

}  // namespace
}  // namespace win
