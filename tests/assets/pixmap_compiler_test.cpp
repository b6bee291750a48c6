/*
 * Runs the real pixmap_compiler through the shell in a temporary folder and judges it by exit
 * status, error text and the source it writes. Its arguments are the output file followed by a
 * name, size and map file for each picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// Runs the build's pixmap_compiler with ARGUMENTS; its stderr lands in "errors".
class PixmapCompiler : public ::testing::Test {
 protected:
  // Returns the raw status of std::system, of which the tests use just zero or non-zero. Each call
  // overwrites the errors of the one before.
  int Run(const std::string& arguments) {
    const std::string command =
        "'" + std::string(PIXMAP_COMPILER) + "' " + arguments + " 2>" + dir.File("errors");
    return std::system(command.c_str());
  }
  std::string Errors() const { return ReadBytes(dir.File("errors")); }

  // Must stay above output, whose initialiser uses it: members are initialised in order of
  // declaration.
  TempFolder dir;
  std::string output = dir.File("out.cpp");
};

TEST_F(PixmapCompiler, WritesEveryPictureOfSoundMaps) {
  WriteBytes(dir.File("dot.txt"), "# dot\n08\n80\n");
  WriteBytes(dir.File("bar.txt"), "fff\n");
  ASSERT_EQ(Run(output + " dot 2x2 " + dir.File("dot.txt") + " bar 3x1 " + dir.File("bar.txt")), 0)
      << Errors();
  const std::string source = ReadBytes(output);
  EXPECT_NE(source.find("0,8,\n8,0,\n"), std::string::npos) << source;
  EXPECT_NE(source.find("{\"dot\", 2, 2, kPixels0}"), std::string::npos) << source;
  EXPECT_NE(source.find("{\"bar\", 3, 1, kPixels1}"), std::string::npos) << source;
}

TEST_F(PixmapCompiler, NamesFileAndLineOfEveryBrokenMapAndWritesNothing) {
  WriteBytes(dir.File("good.txt"), "00\n00\n");
  WriteBytes(dir.File("wide.txt"), "# too wide\n00\n000\n");
  WriteBytes(dir.File("odd.txt"), "0x\n00\n");
  EXPECT_NE(Run(output + " good 2x2 " + dir.File("good.txt") + " wide 2x2 " + dir.File("wide.txt") +
                " odd 2x2 " + dir.File("odd.txt")),
            0);
  const std::string errors = Errors();
  EXPECT_NE(errors.find(dir.File("wide.txt") + ":3: error: row is 3 pixels wide"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find(dir.File("odd.txt") + ":1: error: 'x' in column 2"), std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("good.txt"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
