/*
 * Paints panels and images into a plain pixel buffer, without setting up an application or a
 * backend, and checks single pixels by colour. The layout tests build a small tree of controls
 * under a TForm and pass it to Painted, which runs PaintTree once. The remaining tests load
 * pictures from palette indices and check that copies are independent and that the pixels are
 * there however the bitmap is first used.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "platform/vcl/controls/image.h"
#include "platform/vcl/controls/panel.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/canvas.h"

namespace vcl {
namespace {

constexpr std::uint32_t kFrame = 0x000000, kHighlight = 0xFFFFFF, kShadow = 0x808080,
                        kFace = 0xC0C0C0, kInk = 0x0000FF;

const std::array<std::uint32_t, 16> kPalette = {0x000000, kInk};

// Paints a form's controls into a buffer of the form's size.
PixelBuffer Painted(TForm& form) {
  // The odd fill colour marks pixels that no control has painted; the centring test looks for it
  // beside the picture.
  PixelBuffer pixels(form.Width(), form.Height(), 0x123456);
  TCanvas canvas(pixels);
  form.PaintTree(canvas);
  return pixels;
}

TEST(Panel, RingsFromTheBorderInwards) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 20, 16);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetAlign(TAlign::alClient);
  panel->SetBorderStyle(TBorderStyle::bsSingle);
  panel->BevelOuter = TPanelBevel::bvRaised;
  panel->BevelInner = TPanelBevel::bvLowered;
  panel->BevelWidth = 2;
  panel->BorderWidth = 1;
  const PixelBuffer pixels = Painted(form);
  // Along the diagonal from the top-left corner, and from the bottom-right.
  const std::uint32_t from_top_left[] = {kFrame, kHighlight, kHighlight, kFace,
                                         kShadow, kShadow, kFace};
  const std::uint32_t from_bottom_right[] = {kFrame, kShadow, kShadow, kFace,
                                             kHighlight, kHighlight, kFace};
  // Each step goes one pixel deeper: frame 1, outer bevel 2, border 1, inner bevel 2. That makes
  // 6, so step 6 is already the panel's inside. The raised ring is light at the top left and dark
  // at the bottom right, the lowered ring the reverse.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(pixels.At(i, i), from_top_left[i]) << i;
    EXPECT_EQ(pixels.At(19 - i, 15 - i), from_bottom_right[i]) << i;
  }
  // The far corners of each bevel ring take its second colour.
  EXPECT_EQ(pixels.At(18, 1), kShadow);
  EXPECT_EQ(pixels.At(1, 14), kShadow);
}

TEST(Panel, ChildrenStandInsideTheSingleBorder) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 10, 10);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetAlign(TAlign::alClient);
  panel->SetBorderStyle(TBorderStyle::bsSingle);
  auto* image = new TImage(panel);
  image->SetParent(panel);
  image->SetBounds(0, 0, 1, 1);
  const std::uint8_t ink[] = {1};
  image->Picture().LoadFromIndexed({1, 1, kPalette, ink});
  const PixelBuffer pixels = Painted(form);
  // The image stands at (0, 0) in its panel yet lands on (1, 1), since a child's coordinates start
  // inside the one-pixel border.
  EXPECT_EQ(pixels.At(1, 1), kInk);
  EXPECT_EQ(pixels.At(0, 0), kFrame);
}

TEST(Image, AutoSizeTakesThePicturesSizeAndCenterCentresIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 10, 10);
  const std::uint8_t ink[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

  auto* fitted = new TImage(&form);
  fitted->SetParent(&form);
  fitted->SetAutoSize(true);
  fitted->Picture().LoadFromIndexed({3, 2, kPalette, ink});
  // The size must be taken on loading, as nothing has been painted yet.
  EXPECT_EQ(fitted->BoundsRect(), (TRect{0, 0, 3, 2}));

  auto* centred = new TImage(&form);
  centred->SetParent(&form);
  centred->SetBounds(3, 3, 7, 5);
  centred->Center = true;
  centred->Picture().LoadFromIndexed({3, 3, kPalette, ink});
  const PixelBuffer pixels = Painted(form);
  // A 3 x 3 picture in a 7 x 5 control starts at ((7 - 3) / 2, (5 - 3) / 2) = (2, 1), so it fills
  // the control's columns 2-4 and rows 1-3. The checks take two opposite corners and a pixel
  // outside each.
  EXPECT_EQ(pixels.At(3 + 1, 3 + 0), 0x123456u);
  EXPECT_EQ(pixels.At(3 + 2, 3 + 1), kInk);
  EXPECT_EQ(pixels.At(3 + 4, 3 + 3), kInk);
  EXPECT_EQ(pixels.At(3 + 5, 3 + 3), 0x123456u);
}

TEST(Image, AssignedPicturesChangeApart) {
  TImage a(nullptr), b(nullptr);
  const std::uint8_t ink[] = {1};
  a.Picture().LoadFromIndexed({1, 1, kPalette, ink});
  b.Picture().Assign(a.Picture());
  const std::uint8_t black[] = {0};
  a.Picture().LoadFromIndexed({1, 1, kPalette, black});
  EXPECT_EQ(b.Picture().Bitmap().Pixels().At(0, 0), kInk);
}

// A loaded picture is expanded from its palette only when first used: every
// way of using it must see the picture, not the empty bitmap before it.
constexpr std::uint8_t kInkThenBlack[] = {1, 0};  // 2 x 1

TEST(Bitmap, ALoadedPictureIsThereForEveryUse) {
  struct Case {
    const char* use;
    void (*act)(TBitmap&);
    int width;
    std::uint32_t left, right;
  };
  const Case cases[] = {
      {"read", [](TBitmap&) {}, 2, kInk, kFrame},
      {"grown", [](TBitmap& b) { b.SetSize(3, 1); }, 3, kInk, kFrame},
      {"drawn on", [](TBitmap& b) { b.Canvas().SetPixel(1, 0, 0x00FF00); }, 2, kInk, 0x00FF00},
      {"copied", [](TBitmap& b) {
         TBitmap copy(1);
         copy.LoadFromIndexed({2, 1, kPalette, kInkThenBlack});
         // Shrinking first makes sure that the final width of 2 comes from Assign and not from the
         // picture loaded earlier.
         b.SetSize(1, 1);
         b.Assign(copy);
       }, 2, kInk, kFrame},
  };
  for (const Case& c : cases) {
    TBitmap bitmap(1);
    bitmap.LoadFromIndexed({2, 1, kPalette, kInkThenBlack});
    EXPECT_EQ(bitmap.Width(), 2) << c.use;
    c.act(bitmap);
    // In the "read" case this is the first use of the pixels, and it goes through a const bitmap.
    const PixelBuffer& pixels = std::as_const(bitmap).Pixels();
    if (pixels.Width() != c.width) {
      ADD_FAILURE() << c.use << ": " << pixels.Width() << " pixels wide, not " << c.width;
      // Skips the At calls, whose columns may not exist in a buffer of the wrong width, but still
      // runs the other cases, which a fatal assertion would not.
      continue;
    }
    EXPECT_EQ(pixels.At(0, 0), c.left) << c.use;
    EXPECT_EQ(pixels.At(1, 0), c.right) << c.use;
    if (c.width == 3) {
      EXPECT_EQ(pixels.At(2, 0), 0xFFFFFFu) << c.use << ": new pixels are white";
    }
  }
}

}  // namespace
}  // namespace vcl
