/*
 * Holds the one set of balloon settings and switches the application between balloon and plain
 * hint windows. BalloonModule sets the defaults, TBalloonHint's properties overwrite the same
 * globals, and the balloon window reads them when it paints. A change through one component
 * therefore holds for all balloons.
 */
#include "balloon/balloon_hint.h"
#include "balloon/balloon_window.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/streaming/property_setters.h"

TBalloonPosition BalloonPosition = bpAboveRight;
TShadowDepth BalloonShadowDepth = 8;
TBalloonShape BalloonShape = bsRoundRect;
std::int16_t BalloonMaxWidth = -4;
std::int16_t BalloonWidthLimit = 0;
vcl::TBitmap* HalftoneBitmap = nullptr;

namespace {

// With -4 on a screen 1920 pixels wide the limit is 1920 / 4 = 480; a setting of 300 is taken as
// it is.
void DeriveWidthLimit() {
  BalloonWidthLimit = BalloonMaxWidth < 0
                          ? std::int16_t(vcl::Screen.Width() / -int(BalloonMaxWidth))
                          : BalloonMaxWidth;
}

// The caller owns the bitmap; BalloonModule frees it.
vcl::TBitmap* MakeHalftone() {
  auto* bitmap = new vcl::TBitmap;
  bitmap->SetSize(8, 8);
  vcl::TCanvas& canvas = bitmap->Canvas();
  canvas.Brush.Color = vcl::clWhite;
  canvas.FillRect({0, 0, 8, 8});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 2 == 0) canvas.SetPixel(x, y, 0x000000);
  return bitmap;
}

}  // namespace

// Hints are off while the class changes and then return to their earlier state, so an application
// with hints disabled keeps them disabled.
void InstallBalloonHints(bool install) {
  const bool show = vcl::Application->ShowHint();
  vcl::Application->SetShowHint(false);
  vcl::HintWindowClass = install ? MakeBalloonHintWindow : vcl::MakeHintWindow;
  vcl::Application->SetShowHint(show);
}

TBalloonHint::TBalloonHint(vcl::TComponent* owner) : TComponent(owner) { BalloonShape = bsRoundRect; }

bool TBalloonHint::Active() const { return vcl::HintWindowClass == MakeBalloonHintWindow; }

void TBalloonHint::SetActive(bool value) {
  // Setting the current value again does not disturb the hints.
  if (value != Active()) InstallBalloonHints(value);
}

void TBalloonHint::SetMaxWidth(std::int16_t value) {
  const int screen = vcl::Screen.Width();
  // Only the upper end is capped: on a 1920-pixel screen 3000 becomes 1920, while -3 passes
  // through as a fraction. The limit in pixels must be derived again after each change.
  BalloonMaxWidth = value < screen ? value : std::int16_t(screen);
  DeriveWidthLimit();
}

// Needs an existing TApplication, whose hint setting is switched here. The pattern is made before
// the balloon class is installed because painting a shadow uses it.
BalloonModule::BalloonModule() {
  BalloonPosition = bpAboveRight;
  BalloonShadowDepth = 8;
  BalloonShape = bsRoundRect;
  BalloonMaxWidth = -4;
  DeriveWidthLimit();
  HalftoneBitmap = MakeHalftone();
  InstallBalloonHints(true);
}

BalloonModule::~BalloonModule() {
  // RunTolvenar declares the module after the application, so this runs while the application
  // still exists.
  delete HalftoneBitmap;
  HalftoneBitmap = nullptr;
}

vcl::ClassInfo BalloonHintClass() {
  using namespace vcl::setters;
  // Stored values pass through the component's own setters, so a MaxWidth from a form description
  // is capped and its pixel limit derived as well.
  return ClassOf<TBalloonHint>("TBalloonHint")
      .Creatable()
      .Property("Active", Bool<TBalloonHint>([](TBalloonHint& c, bool b) { c.SetActive(b); }))
      .Property("MaxWidth", Number<TBalloonHint>([](TBalloonHint& c, long long n) {
                  c.SetMaxWidth(std::int16_t(n));
                }))
      .Property("Position", Choice<TBalloonHint, TBalloonPosition>(
                                {{"bpAboveLeft", bpAboveLeft},
                                 {"bpAboveRight", bpAboveRight},
                                 {"bpBelowLeft", bpBelowLeft},
                                 {"bpBelowRight", bpBelowRight}},
                                [](TBalloonHint& c, TBalloonPosition v) { c.SetPosition(v); }))
      .Property("ShadowDepth", Number<TBalloonHint>([](TBalloonHint& c, long long n) {
                  c.SetShadowDepth(TShadowDepth(n));
                }))
      .Property("Shape", Choice<TBalloonHint, TBalloonShape>(
                             {{"bsRoundRect", bsRoundRect}, {"bsRectangle", bsRectangle}},
                             [](TBalloonHint& c, TBalloonShape v) { c.SetShape(v); }));
}
