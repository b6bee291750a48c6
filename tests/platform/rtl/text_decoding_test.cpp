#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/text_decoding.h"

namespace {

TEST(DecodeText, Utf8WhenValidElseWindows1252) {
  struct Case {
    std::string bytes;
    std::u32string codes;
  } cases[] = {
      {"", U""},
      {"Tab\tCR\r", U"Tab\tCR\r"},
      {"caf\xC3\xA9", U"caf\u00E9"},                    // UTF-8 é
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},  // 3- and 4-byte sequences
      {"caf\xE9", U"caf\u00E9"},                        // Windows-1252 é
      {"\x80\x85\x91\x92\x99\x9F", U"\u20AC\u2026\u2018\u2019\u2122\u0178"},
      {"\x81\x8D\x8F\x90\x9D", U"\u0081\u008D\u008F\u0090\u009D"},  // undefined in 1252
      {"\xA0\xFF", U"\u00A0\u00FF"},
      // One invalid byte makes the whole text single-byte, UTF-8 pairs included.
      {"\xC3\xA9\xE9", U"\u00C3\u00A9\u00E9"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::DecodeText(c.bytes), c.codes) << c.bytes;
}

}  // namespace
