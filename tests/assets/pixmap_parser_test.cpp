/*
 * Feeds pixel maps to ParsePixelMap as text. The result is a variant holding either the palette
 * indexes, row by row, or a Fault with a line number and message.
 */
#include "assets/tools/pixmap_parser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using pixmap::Fault;
using pixmap::ParsePixelMap;
using pixmap::Size;

auto Parse(const std::string& text, Size size) {
  std::istringstream in(text);
  return ParsePixelMap(in, size);
}

// Hex digits become indexes, so "0a8" gives 0, 10, 8. Line ends may be mixed, CRLF or LF. The
// streamed message is evaluated just on failure, when the variant holds the Fault.
TEST(PixmapParser, ReadsIndexesSkippingCommentsAndBlankLines) {
  const auto parsed = Parse("# a 3 x 2 test map\r\n\r\n0a8\r\n# between rows\nf19\n", {3, 2});
  ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(parsed))
      << std::get<Fault>(parsed).message;
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(parsed),
            (std::vector<std::uint8_t>{0, 10, 8, 15, 1, 9}));
}

TEST(PixmapParser, RejectsMalformedMapsNamingTheLine) {
  struct Case {
    const char* what;
    const char* text;
    int line;
    const char* message_part;
  };
  const Case cases[] = {
      {"short row", "# map\n000\n00\n", 3, "row is 2 pixels wide"},
      {"long first row", "0000\n000\n", 1, "row is 4 pixels wide, but the picture must be 3 x 2"},
      {"upper-case index", "000\n0A0\n", 2, "'A' in column 2 is not a palette index"},
      {"letter past f", "# map\n\n00g\n000\n", 3, "'g' in column 3"},
      {"trailing blank", "000 \n000\n", 1, "byte 0x20 in column 4"},
      {"tab", "000\n\t00\n", 2, "byte 0x09 in column 1"},
      {"extra row", "000\n000\n000\n", 3, "more than 2 rows"},
      {"missing row", "# map\n000\n", 2, "ends after 1 of 2 rows"},
      {"empty file", "", 1, "ends after 0 of 2 rows"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.text, {3, 2});
    const Fault* fault = std::get_if<Fault>(&parsed);
    ASSERT_NE(fault, nullptr) << c.what;
    EXPECT_EQ(fault->line, c.line) << c.what << ": " << fault->message;
    EXPECT_NE(fault->message.find(c.message_part), std::string::npos)
        << c.what << ": " << fault->message;
  }
}

}  // namespace
