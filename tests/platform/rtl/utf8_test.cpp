#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/short_string.h"
#include "platform/rtl/utf8.h"

namespace {

// An invalid text counts one character per byte, so the three bytes of the encoded surrogate give
// 3, while the three of the euro sign give 1.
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
  // 255 characters of two bytes each; a limit counted in bytes would stop after 127 of them.
  EXPECT_EQ(cut.size(), 510u);
  EXPECT_TRUE(rtl::IsValidUtf8(cut));
  EXPECT_EQ(rtl::CharacterCount(cut), 255u);

  // Single-byte text: 255 bytes, whatever they are.
  EXPECT_EQ(rtl::ShortString(std::string(300, '\xFC')).size(), 255u);
}

std::string Times(int count, const std::string& piece) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// The part that is shown decides how a long text is read and cut.
TEST(ShortString, TheShownPartDecidesTheEncodingAndTheCutKeepsClustersWhole) {
  const std::string han = "\xE5\xAD\xA6", emoji = "\xF0\x9F\x98\x80", stray = "\xFF";
  const std::string thumb_tone = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // two characters
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";        // two indicators
  const std::string acute = "\xCC\x81";
  // Clusters of two characters do not fit 255 evenly: 127 pairs make 254, and the 255th character
  // would be half a pair, so the cut falls back to 254. A single cluster above the limit has no
  // earlier boundary, hence \"e\" and 254 accents. In the Windows-1252 case the stray byte comes
  // after 300 bytes but is the 101st character, inside the first 255, so the text is cut by bytes
  // instead.
  struct Case {
    const char* what;
    std::string text;
    std::string kept;
  } cases[] = {
      {"a stray byte past the shown part", Times(300, han) + stray, Times(255, han)},
      {"emoji, then a stray byte", Times(300, emoji) + stray, Times(255, emoji)},
      {"the stray byte right after the shown part", Times(255, han) + stray, Times(255, han)},
      {"a stray byte inside the shown part: Windows-1252",
       Times(100, han) + stray + Times(100, han), (Times(100, han) + stray + Times(100, han)).substr(0, 255)},
      {"an emoji and its skin tone stay together", Times(128, thumb_tone), Times(127, thumb_tone)},
      {"a flag is not split", Times(128, flag), Times(127, flag)},
      {"a base keeps its accent", Times(128, "e" + acute), Times(127, "e" + acute)},
      {"one cluster longer than the limit is cut at 255", "e" + Times(300, acute),
       "e" + Times(254, acute)},
      {"nothing but marks", Times(300, acute), Times(255, acute)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the exact bytes, so an answer in the wrong encoding or one mark too long fails even
    // where the character count would agree.
    EXPECT_EQ(rtl::ShortString(c.text), c.kept);
  }
}

// A cluster of three characters at characters 254 to 256 is dropped whole,
// whatever rule holds it together.
TEST(ShortString, AClusterAcrossTheCutIsDroppedWhole) {
  const std::string kept = Times(253, "x");
  struct Case {
    const char* what;
    std::string cluster;
  } cases[] = {
      {"Thai no nu, mai tho, sara am", "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3"},
      {"Sinhala ka, vowel sign o, anusvara", "\xE0\xB6\x9A\xE0\xB7\x9D\xE0\xB6\x82"},
      {"Arabic number sign (prepended), beh, fatha", "\xD8\x80\xD8\xA8\xD9\x8E"},
      {"Hangul leading, vowel and trailing jamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"},
      {"woman, zero-width joiner, girl", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rtl::ShortString(kept + c.cluster + "yz"), kept);
  }
  // A joiner joins emoji alone: the letter after it starts a cluster.
  EXPECT_EQ(rtl::ShortString(kept + "a\xE2\x80\x8D" "b"), kept + "a\xE2\x80\x8D");
  // Windows-1252 text is cut at 255 bytes, whatever they would mean as characters.
  const std::string single_byte = kept + "\xE0\xB8\x99\xE9";
  EXPECT_EQ(rtl::ShortString(single_byte), single_byte.substr(0, 255));
}

}  // namespace
