#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/short_string.h"
#include "platform/rtl/utf8.h"

namespace {

TEST(Utf8, ValidityDecidesHowCharactersAreCounted) {
  struct Case {
    std::string text;
    bool valid;
    std::size_t characters;
  } cases[] = {
      {"plain", true, 5},
      {"caf\xC3\xA9", true, 4},           // é in UTF-8
      {"caf\xE9", false, 4},              // é in Windows-1252
      {"\xE2\x82\xAC", true, 1},          // euro sign
      {"\xC0\xAF", false, 2},             // overlong slash
      {"\xED\xA0\x80", false, 3},         // surrogate
      {"\xF4\x90\x80\x80", false, 4},     // above U+10FFFF
      {"\xE2\x82", false, 2},             // cut sequence
      {std::string("a\0b", 3), true, 3},  // NUL is a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::IsValidUtf8(c.text), c.valid) << c.text;
    EXPECT_EQ(rtl::CharacterCount(c.text), c.characters) << c.text;
  }
}

TEST(ShortString, CutsAt255CharactersNeverInsideOne) {
  EXPECT_EQ(rtl::ShortString(std::string(300, 'x')), std::string(255, 'x'));
  EXPECT_EQ(rtl::ShortString(std::string(255, 'x')), std::string(255, 'x'));

  std::string umlauts;
  for (int i = 0; i < 300; ++i) umlauts += "\xC3\xBC";
  const std::string cut = rtl::ShortString(umlauts);
  EXPECT_EQ(cut.size(), 510u);
  EXPECT_TRUE(rtl::IsValidUtf8(cut));
  EXPECT_EQ(rtl::CharacterCount(cut), 255u);

  // Single-byte text: 255 bytes, whatever they are.
  EXPECT_EQ(rtl::ShortString(std::string(300, '\xFC')).size(), 255u);
}

}  // namespace
