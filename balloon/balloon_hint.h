#pragma once
// Balloon hints: every hint of the application as a speech balloon, a box
// with a pointer aimed at the mouse cursor and a dotted shadow. The settings
// belong to the module, one copy for the application; a TBalloonHint on a
// form only chooses them and carries them in its form description.
#include <cstdint>

#include "platform/vcl/component.h"
#include "platform/vcl/forms/hint_window.h"
#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/streaming/class_registry.h"

enum TBalloonShape : std::uint8_t { bsRoundRect, bsRectangle };
// Value div 2 is the side above (0) or below (1) the cursor, value mod 2 the
// side left (0) or right (1) of it.
enum TBalloonPosition : std::uint8_t { bpAboveLeft, bpAboveRight, bpBelowLeft, bpBelowRight };
using TShadowDepth = std::uint8_t;  // 0..16 pixels; 0 is no shadow

extern TBalloonPosition BalloonPosition;
extern TShadowDepth BalloonShadowDepth;
extern TBalloonShape BalloonShape;
// As written: -n is one n-th of the screen's width, 0 or more is pixels.
extern std::int16_t BalloonMaxWidth;
// In pixels, derived from BalloonMaxWidth when that is written and at start-up.
extern std::int16_t BalloonWidthLimit;
// The 8 x 8 checkerboard of the shadow: black where x + y is even.
extern vcl::TBitmap* HalftoneBitmap;

// Makes the application's hint window a balloon (true) or the platform's
// own (false).
void InstallBalloonHints(bool install);

class TBalloonHint : public vcl::TComponent {
 public:
  explicit TBalloonHint(vcl::TComponent* owner);  // Shape back to bsRoundRect

  bool Active() const;
  void SetActive(bool value);
  std::int16_t MaxWidth() const { return BalloonMaxWidth; }
  void SetMaxWidth(std::int16_t value);
  TBalloonPosition Position() const { return BalloonPosition; }
  void SetPosition(TBalloonPosition value) { BalloonPosition = value; }
  TShadowDepth ShadowDepth() const { return BalloonShadowDepth; }
  void SetShadowDepth(TShadowDepth value) { BalloonShadowDepth = value; }
  TBalloonShape Shape() const { return BalloonShape; }
  void SetShape(TBalloonShape value) { BalloonShape = value; }
};

// The module's life: start-up before any form exists (settings, pattern,
// the balloon hint window installed); the end frees the pattern.
class BalloonModule {
 public:
  BalloonModule();
  ~BalloonModule();
  BalloonModule(const BalloonModule&) = delete;
  BalloonModule& operator=(const BalloonModule&) = delete;
};

// TBalloonHint as form descriptions make it and set its stored properties.
vcl::ClassInfo BalloonHintClass();
