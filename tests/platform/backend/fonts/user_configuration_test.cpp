// The user's own font configuration holds: their aliases, rejected fonts and
// rendering rules. Its own executable, since the configuration is loaded
// once per process, with XDG_CONFIG_HOME pointing at the file below.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/fonts/font.h"
#include "tests/platform/backend/fonts/glyph_buffer.h"

namespace {

using backend::fonts::FindFont;

// The alias and the rejection act while a font is being chosen. The antialias rule has target
// "font", so it acts on the font already chosen and must name Liberation Serif, not the Times New
// Roman that the test asks for.
constexpr const char* kUserConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="strong">
    <family>Arial</family>
    <prefer><family>DejaVu Serif</family></prefer>
  </alias>
  <selectfont><rejectfont><glob>*DejaVuSansMono*</glob></rejectfont></selectfont>
  <match target="font">
    <test name="family"><string>Liberation Serif</string></test>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

class UserConfiguration : public ::testing::Environment {
 public:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("tolven-fontconfig-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "fontconfig");
    // Fontconfig looks for fontconfig/fonts.conf below XDG_CONFIG_HOME, hence the subfolder. The
    // temporary stream closes at the end of this statement, so the file is complete before a test
    // asks for a font.
    std::ofstream(folder_ / "fontconfig" / "fonts.conf") << kUserConfiguration;
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

 private:
  std::filesystem::path folder_;
};

// GoogleTest owns the environment and runs its SetUp before the first test, so the variable is set
// before FindFont is called.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new UserConfiguration);

TEST(UserConfiguration, AnAliasForAFamilyComesBeforeItsStandIn) {
  const backend::fonts::Font* font = FindFont({"Arial", -16});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->FamilyName(), "DejaVu Serif");
}

TEST(UserConfiguration, ARejectedFontIsNotUsed) {
  const backend::fonts::Font* font = FindFont({"DejaVu Sans Mono", -16});
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->FamilyName(), "DejaVu Sans Mono");
  EXPECT_EQ(FindFont({"DejaVu Sans", -16})->FamilyName(), "DejaVu Sans") << "its kin stay";
}

TEST(UserConfiguration, ARenderingRuleHolds) {
  // A missing font or a blank glyph gives nullopt, which equals neither true nor false, so it
  // fails both checks.
  EXPECT_EQ(test::DrawnWithoutBlends("Times New Roman"), true) << "Liberation Serif, not anti-aliased";
  EXPECT_EQ(test::DrawnWithoutBlends("Courier New"), false) << "Liberation Mono, anti-aliased";
}

}  // namespace
