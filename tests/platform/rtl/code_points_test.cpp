/*
 * Checks the conversion between code points and UTF-8 in both directions, and that malformed input
 * yields no text at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/code_points.h"

namespace rtl {
namespace {

// Each length's first and last code point, both ways.
TEST(CodePoints, Utf8BothWaysAtEveryLengthsEdges) {
  // The bytes are std::string because NUL needs an explicit length; the literal \"\\0\" would
  // convert to an empty string.
  const struct {
    char32_t code;
    std::string bytes;
  } cases[] = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xFF, "\xC3\xBF"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(std::u32string(1, c.code)), c.bytes) << std::hex << unsigned(c.code);
    EXPECT_EQ(FromUtf8(c.bytes), std::u32string(1, c.code)) << std::hex << unsigned(c.code);
  }
}

TEST(CodePoints, FromUtf8RefusesTheWholeTextForOneBadSequence) {
  // In order: a lone Windows-1252 byte, an overlong slash, a surrogate, a value above U+10FFFF, a
  // cut sequence and a stray continuation byte.
  for (const std::string bad : {"caf\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "ok\xE2\x82", "\x80"})
    EXPECT_EQ(FromUtf8(bad), std::nullopt) << bad;
  EXPECT_EQ(FromUtf8(""), U"");
}

}  // namespace
}  // namespace rtl
