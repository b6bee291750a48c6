// Feeds arbitrary bytes to the text routine as a quotation would reach it:
// cut to a short string, then measured and drawn in a box of any width with
// any of the formats the program uses. Besides crashes and hangs it checks
// the routine's promises: what is drawn is as tall as what was measured,
// nothing is drawn outside the box, and the cut keeps at most 255 characters
// of the text's beginning.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/fonts/font.h"
#include "platform/rtl/short_string.h"
#include "platform/rtl/utf8.h"
#include "platform/vcl/text/text_layout.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr unsigned kFormats[] = {
    vcl::DT_WORDBREAK,
    vcl::DT_WORDBREAK | vcl::DT_EXPANDTABS,
    vcl::DT_SINGLELINE | vcl::DT_VCENTER | vcl::DT_CENTER,
    vcl::DT_RIGHT | vcl::DT_NOPREFIX,
};

constexpr std::uint32_t kPaper = 0x808080;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const backend::fonts::Font* font = backend::fonts::FindFont({"Arial", -16});
  Check(font != nullptr);
  const unsigned format = kFormats[data[0] % std::size(kFormats)];
  const int width = 1 + data[1];
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  const std::string text = rtl::ShortString(input);
  Check(input.substr(0, text.size()) == text);
  Check(rtl::CharacterCount(text) <= rtl::kShortStringMax);

  vcl::TRect measured{0, 0, width, 0};
  const int height =
      vcl::DrawTextBox(nullptr, *font, 0, false, text, measured, format | vcl::DT_CALCRECT);
  Check(height == measured.Bottom && measured.Right >= 0);

  constexpr int kMargin = 8, kSurface = 300;
  std::vector<std::uint32_t> pixels(kSurface * kSurface, kPaper);
  const backend::fonts::GlyphSurface surface{pixels.data(), kSurface, 0, 0, kSurface, kSurface};
  vcl::TRect box{kMargin, kMargin, kMargin + width, kSurface - kMargin};
  const int drawn = vcl::DrawTextBox(&surface, *font, 0x000080, data[0] & 0x80, text, box, format);
  if (!(format & vcl::DT_SINGLELINE)) Check(drawn == height);
  for (int y = 0; y < kSurface; ++y)
    for (int x = 0; x < kSurface; ++x)
      if (pixels[std::size_t(y) * kSurface + std::size_t(x)] != kPaper)
        Check(x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom);
  return 0;
}
