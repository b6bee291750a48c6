/*
 * Checks the conversion between long double and text with lists of exact pairs for writing and for
 * reading, then with a round trip through both. The separator is an argument of each call, so the
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/number_text.h"

namespace {

using store::GeneralNumberText;
using store::ParseNumberText;

TEST(NumberText, Writing) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {100, "100"},
      {7.5L, "7.5"},
      {-7.5L, "-7.5"},
      {0.001L, "0.001"},
      {0.0001L, "0.0001"},
      {0.00001L, "1E-5"},
      {1e15L, "1E15"},
      {999999999999999.0L, "999999999999999"},
      {-2.5e20L, "-2.5E20"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {9.9999999999999999L, "10"},  // the carry adds a digit
      {1000000000000005.0L, "1.00000000000001E15"},  // a 16th digit of 5 rounds up
      {123456789012345678.0L, "1.23456789012346E17"},
      {1e-300L, "1E-300"},
      {1.5e4000L, "1.5E4000"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value, '.'), c.text) << c.text;
  EXPECT_EQ(GeneralNumberText(7.5L, ','), "7,5");
  EXPECT_EQ(GeneralNumberText(1.5e-9L, ','), "1,5E-9");
}

// Spaces around the number are skipped, but a tab is not. A lone point reads as 0 and an exponent
// without digits is ignored, yet a lone sign is no number. In the last row "7" and 62 spaces fill
// the 63 characters that count, so the junk is never seen.
TEST(NumberText, Reading) {
  const struct {
    std::string text;
    std::optional<long double> value;
  } cases[] = {
      {"42", 42},
      {"  -7.6  ", -7.6L},
      {"+5", 5},
      {"7.", 7},
      {".5", 0.5L},
      {".", 0},
      {"-.", 0},
      {"1E3", 1000},
      {"1e+3", 1000},
      {"2E-2", 0.02L},
      {"1E", 1},
      {"1E-", 1},
      {"1E499", 1e499L},
      {"1E4931", 1e4931L},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"E5", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"1,000", std::nullopt},
      {"2,5", std::nullopt},
      {"\t5", std::nullopt},
      {"0x10", std::nullopt},
      {"1E5000", std::nullopt},   // the fourth digit stays unread
      {"1E4999", std::nullopt},   // beyond the 80-bit range
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {std::string(62, ' ') + "5", 5},
      {std::string(63, ' ') + "5", std::nullopt},      // only 63 characters count
      {"7" + std::string(62, ' ') + "junk", 7},
  };
  for (const auto& c : cases) {
    const auto got = ParseNumberText(c.text, '.');
    // Stops the test on a mismatch, because c.value is dereferenced below whenever got holds a
    // value.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (got) {
      EXPECT_EQ(*got, *c.value) << '"' << c.text << '"';
    }
  }
  EXPECT_EQ(ParseNumberText("2,5", ','), 2.5L);
  EXPECT_FALSE(ParseNumberText("2.5", ','));
}

// The tolerance applies to the ratio, so it suits 1e-5 and 6e23 alike. Rounding to 15 digits
// shifts a value by at most 5 parts in 1e15, which stays within it.
TEST(NumberText, WrittenTextReadsBack) {
  for (long double v : {0.1L, -123.456L, 1e-5L, 6.02214076e23L, 1e15L, 0.0001L}) {
    const auto back = ParseNumberText(GeneralNumberText(v, '.'), '.');
    ASSERT_TRUE(back);
    EXPECT_NEAR(static_cast<double>(*back / v), 1.0, 1e-14) << GeneralNumberText(v, '.');
  }
}

}  // namespace
