/*
 * Feeds resource text to ParseXftResources and checks the resulting preferences: booleans as
 * digits or words, tabs or spaces after the colon, and hint styles by name or number. Unrelated
 * resources and malformed lines must not disturb the rest.
 */
#include <gtest/gtest.h>

#include "platform/backend/x11/xft_resources.h"

namespace {

using backend::fonts::RenderingPreferences;
using Style = RenderingPreferences::HintStyle;

TEST(XftResources, TheDesktopsSettingsAreReadAndTheRestLeftUnset) {
  const RenderingPreferences set = backend::x11::ParseXftResources(
      "*customization:\t-color\nXft.antialias:\t0\nXft.hinting: true\n"
      "Xft.hintstyle:\thintslight\nXft.autohint:\toff\nXft.dpi:\t96\n");
  EXPECT_EQ(set.antialias, false);
  EXPECT_EQ(set.hinting, true);
  EXPECT_EQ(set.autohint, false);
  EXPECT_EQ(set.hint_style, Style::kSlight);

  const RenderingPreferences none = backend::x11::ParseXftResources("Xft.dpi:\t96\nbroken line");
  EXPECT_FALSE(none.antialias || none.hinting || none.autohint);
  EXPECT_EQ(none.hint_style, Style::kUnset);

  // A number works like its name, so \"3\" equals \"hintfull\", while an unknown word leaves the
  // style unset and does not select a default.
  struct Case {
    const char* value;
    Style style;
  } styles[] = {{"hintnone", Style::kNone}, {"hintmedium", Style::kMedium},
                {"hintfull", Style::kFull}, {"3", Style::kFull}, {"sharp", Style::kUnset}};
  for (const Case& c : styles)
    EXPECT_EQ(backend::x11::ParseXftResources(std::string("Xft.hintstyle: ") + c.value).hint_style,
              c.style)
        << c.value;
}

}  // namespace
