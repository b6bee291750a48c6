#include "platform/backend/device_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/scaled_backend.h"

namespace backend {
namespace {

TEST(DeviceScale, ComesFromGdkScaleThenXftDpiAndFallsBackOnBadValues) {
  struct Case {
    std::optional<std::string> gdk_scale;
    std::string resources;
    Size screen;
    double scale;
  };
  const Size big{3840, 2160};  // room for 4
  const std::string dpi192 = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
  const Case cases[] = {
      {std::nullopt, "", big, 1},
      {"2", "", big, 2},
      {"3", dpi192, big, 3},  // GDK_SCALE first
      {std::nullopt, dpi192, big, 2},
      {std::nullopt, "Xft.dpi: 144", big, 1.5},
      {std::nullopt, "Xft.dpi: 120.0", big, 1.25},
      {std::nullopt, "Xft.dpi: 168", big, 1.75},
      {std::nullopt, "Xft.dpi:288\n", big, 3},
      {std::nullopt, "Xft.dpi: 144.4", big, 181.0 / 120},  // to the nearest 1/120
      {std::nullopt, "Xft.dpi: 119", big, 1},      // below 1.25
      {std::nullopt, "Xft.dpi: 100", big, 1},
      {std::nullopt, "*.dpi: 192\nXft.dpiX: 192\n", big, 1},  // other resources
      {"1.5", "", big, 1},  // no whole-pixel form: the other source
      {"1.5", dpi192, big, 2},
      // Bad values: the other source, or 1.
      {"0", dpi192, big, 2},
      {"-2", dpi192, big, 2},
      {"1000", dpi192, big, 2},
      {"99999999999999999999", "", big, 1},
      {"two", "", big, 1},
      {"", "", big, 1},
      {" 2", "", big, 1},
      {std::nullopt, "Xft.dpi: 0", big, 1},
      {std::nullopt, "Xft.dpi: lots", big, 1},
      {std::nullopt, "Xft.dpi: -192", big, 1},
      {std::nullopt, "Xft.dpi: 1e9", big, 1},
      {std::nullopt, "Xft.dpi: 1..2", big, 1},
      {std::nullopt, "Xft.dpi: 999999999", big, 1},
      {std::nullopt, "Xft.dpi: 40", big, 1},  // below 96: at least 1
      // Capped so the screen keeps 640 x 480 logical pixels.
      {"4", "", {2048, 1536}, 3},
      {"2", "", {1024, 768}, 1},
      {"2", "", {1280, 959}, 1},
      {"2", "", {1280, 960}, 2},
      {std::nullopt, dpi192, {800, 600}, 1},  // a whole scale stays whole
      {std::nullopt, "Xft.dpi: 192", {1024, 768}, 1},
      {std::nullopt, "Xft.dpi: 168", {1024, 768}, 1.6},  // a fraction to the step that fits
      {std::nullopt, "Xft.dpi: 144", {700, 2000}, 1},     // 700 / 640 is below 1.25
      {"2", "", {0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.gdk_scale ? "GDK_SCALE=" + *c.gdk_scale : "no GDK_SCALE") + ", " +
                 c.resources + ", " + std::to_string(c.screen.width));
    const std::optional<std::string_view> gdk =
        c.gdk_scale ? std::optional<std::string_view>(*c.gdk_scale) : std::nullopt;
    EXPECT_EQ(ChooseDeviceScale(gdk, c.resources, c.screen).Value(), c.scale);
  }
}

TEST(ScaledBackend, GeometryGoesDownMultipliedAndComesUpDividedTowardsTheTopLeft) {
  HeadlessBackend device({2050, 1537}, {1024, 0, 2050, 1537});
  ScaledBackend scaled(device, 2);
  EXPECT_EQ(scaled.Scale(), 2);
  EXPECT_EQ(scaled.ScreenSize(), (Size{1025, 768}));
  EXPECT_EQ(scaled.PrimaryMonitor(), (Rect{512, 0, 1025, 768}));

  const WindowId id = scaled.CreateWindow({.bounds = {10, 20, 30, 40}});
  EXPECT_EQ(device.Bounds(id), (Rect{20, 40, 60, 80}));
  EXPECT_EQ(scaled.Place(id, {2, 2}, {.point = {5, 6}}), (Rect{5, 6, 7, 8}));
  EXPECT_EQ(device.Bounds(id), (Rect{10, 12, 14, 16}));
  scaled.ShowWindow(id, true);
  while (scaled.PollEvent()) {
  }

  struct Case {
    Point device;
    Point client;
  };
  const Case cases[] = {
      {{10, 12}, {0, 0}},
      {{13, 15}, {1, 1}},
      {{11, 13}, {0, 0}},  // the odd device pixel of the same block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.x);
    device.Click(c.device);
    std::optional<Event> event = scaled.PollEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->pos, c.client);
    while (scaled.PollEvent()) {
    }
  }

  // A resize exposes the window, and sizes it in device pixels.
  scaled.Place(id, {3, 3}, {.point = {5, 6}});
  std::optional<Event> exposed = scaled.PollEvent();
  ASSERT_TRUE(exposed && exposed->type == EventType::Paint);
  EXPECT_EQ(device.Bounds(id), (Rect{10, 12, 16, 18}));
}

// Centred by the device, a window still starts on a whole logical pixel:
// where centring on the logical monitor puts it.
TEST(ScaledBackend, ACentredWindowStandsOnAWholeLogicalPixel) {
  HeadlessBackend device({2050, 1537}, {1024, 0, 2050, 1537});
  ScaledBackend scaled(device, 2);
  const WindowId id = scaled.CreateWindow({});
  const Rect logical = scaled.PrimaryMonitor();
  for (const Size size : {Size{100, 51}, Size{101, 50}}) {
    SCOPED_TRACE(size.width);
    const Rect at = scaled.Place(id, size, {.anchor = Placement::Anchor::PrimaryMonitor});
    EXPECT_EQ(at, RectAt({logical.left + (logical.Width() - size.width) / 2,
                          logical.top + (logical.Height() - size.height) / 2},
                         size));
    EXPECT_EQ(device.Bounds(id), (Rect{at.left * 2, at.top * 2, at.right * 2, at.bottom * 2}));
  }
}

// Every logical pixel covers one device pixel or more, the blocks tile the
// line without gaps, each device pixel lies in the block ToLogical names,
// and a whole scale is plain multiplication.
TEST(ScaleFactor, LogicalPixelsTileTheDevicePixels) {
  for (const ScaleFactor scale : {ScaleFactor(1), ScaleFactor(2), ScaleFactor(3),
                                  ScaleFactor::InSteps(150), ScaleFactor::InSteps(180),
                                  ScaleFactor::InSteps(121), ScaleFactor::InSteps(359)}) {
    SCOPED_TRACE(scale.Steps());
    for (int x = -50; x < 50; ++x) {
      ASSERT_GE(scale.BlockAt(x), 1) << x;
      ASSERT_LE(scale.BlockAt(x), scale.Steps() / ScaleFactor::kSteps + 1) << x;
      for (int d = scale.ToDevice(x); d < scale.ToDevice(x + 1); ++d)
        ASSERT_EQ(scale.ToLogical(d), x) << d;
      if (scale.IsWhole()) {
        ASSERT_EQ(scale.ToDevice(x), x * scale.Steps() / ScaleFactor::kSteps);
      }
    }
  }
  const ScaleFactor half = ScaleFactor::InSteps(180);
  EXPECT_EQ(half.ToDevice(410), 615);
  EXPECT_EQ(half.ToDevice(164), 246);
  EXPECT_EQ(half.ToLogical(615), 410);
  EXPECT_EQ(ScaleFactor::InSteps(60), ScaleFactor(1));  // never below 1
}

// At 1.5 a window is its logical size times 1.5, rounded once, wherever it
// stands; it starts where a logical pixel does; clicks come back divided.
TEST(ScaledBackend, AtAFractionalScaleSizesAreRoundedOnceAndPositionsDividedBack) {
  HeadlessBackend device({1536, 1152});
  ScaledBackend scaled(device, ScaleFactor::InSteps(180));
  EXPECT_EQ(scaled.ScreenSize(), (Size{1024, 768}));
  EXPECT_EQ(scaled.PrimaryMonitor(), (Rect{0, 0, 1024, 768}));

  const WindowId id = scaled.CreateWindow({.bounds = {1, 1, 411, 165}});
  EXPECT_EQ(device.Bounds(id), (Rect{2, 2, 617, 248}));
  const Rect centred = scaled.Place(id, {410, 164}, {.anchor = Placement::Anchor::PrimaryMonitor});
  // Centred by the device at (460, 453), moved to where logical pixel 306 begins.
  EXPECT_EQ(centred, (Rect{306, 302, 716, 466}));
  EXPECT_EQ(device.Bounds(id), (Rect{459, 453, 1074, 699}));
  EXPECT_EQ(scaled.Place(id, {410, 164}, {.point = {3, 5}}), (Rect{3, 5, 413, 169}));
  EXPECT_EQ(device.Bounds(id), (Rect{5, 8, 620, 254}));
  scaled.ShowWindow(id, true);
  while (scaled.PollEvent()) {
  }

  struct Case {
    Point device;  // in the window
    Point client;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{1, 1}, {0, 0}},      // logical 0 covers device 0 and 1 here
      {{2, 2}, {1, 1}},
      {{614, 245}, {409, 163}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.x);
    device.Click({5 + c.device.x, 8 + c.device.y});
    std::optional<Event> event = scaled.PollEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->pos, c.client);
    while (scaled.PollEvent()) {
    }
  }
}

}  // namespace
}  // namespace backend
