// The system's font configuration is read as fontconfig reads it: a rule in
// its conf.d folder holds. Its own executable, since the configuration is
// loaded once per process, with FONTCONFIG_PATH pointing at a copy of the
// system's configuration whose conf.d holds one rule more.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/fonts/font.h"
#include "tests/platform/backend/fonts/glyph_buffer.h"

namespace {

namespace fs = std::filesystem;
using backend::fonts::FindFont;

constexpr const char* kRule = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Liberation Mono</string></test>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

class SystemConfiguration : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tolven-system-fonts-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "conf.d");
    fs::copy_file("/etc/fonts/fonts.conf", folder_ / "fonts.conf");
    for (const fs::directory_entry& rule : fs::directory_iterator("/etc/fonts/conf.d"))
      fs::create_symlink(fs::canonical(rule.path()), folder_ / "conf.d" / rule.path().filename());
    std::ofstream(folder_ / "conf.d" / "90-mono-not-anti-aliased.conf") << kRule;
    ::setenv("FONTCONFIG_PATH", folder_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(folder_); }

 private:
  fs::path folder_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new SystemConfiguration);

TEST(SystemConfiguration, ARuleInConfDHolds) {
  EXPECT_EQ(test::DrawnWithoutBlends("Courier New"), true) << "Liberation Mono, not anti-aliased";
  EXPECT_EQ(test::DrawnWithoutBlends("Times New Roman"), false) << "Liberation Serif, anti-aliased";
}

}  // namespace
