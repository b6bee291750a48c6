#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/graphemes.h"

namespace {

// Unicode's own test of the cluster rules, of the same version as the data
// the tables were built from: each line lists code points with "÷" where a
// cluster ends and "×" where it does not.
TEST(Graphemes, EveryLineOfUnicodesGraphemeBreakTestPasses) {
  std::ifstream file(TOLVEN_UNICODE_DATA "/auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(file) << "install unicode-data";
  int lines = 0;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::u32string codes;
    std::vector<bool> expected, actual;
    for (std::string word; words >> word;) {
      if (word == "\xC3\xB7" || word == "\xC3\x97")  // ÷, ×
        expected.push_back(word == "\xC3\xB7");
      else
        codes.push_back(char32_t(std::stoul(word, nullptr, 16)));
    }
    if (codes.empty()) continue;
    ASSERT_EQ(expected.size(), codes.size() + 1) << line;
    for (std::size_t i = 0; i <= codes.size(); ++i)
      actual.push_back(rtl::IsClusterBoundary(codes, i));
    EXPECT_EQ(actual, expected) << line;
    ++lines;
  }
  EXPECT_GT(lines, 500) << "the whole file was read";
}

}  // namespace
