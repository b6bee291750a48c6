/*
 * Checks the rectangle that HeadlessBackend::Place gives a window for different anchors, both as
 * returned and as Bounds reports it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"

namespace backend {
namespace {

using Anchor = Placement::Anchor;

// Two monitors side by side, the right one primary; the owner stands on the
// left one.
TEST(HeadlessPlacement, EachAnchorPutsTheWindowWhereItAsks) {
  HeadlessBackend b({2048, 768}, {1024, 0, 2048, 768});
  const WindowId owner = b.CreateWindow({.bounds = {100, 50, 500, 250}});
  const WindowId w = b.CreateWindow({});
  const Size size{100, 40};
  // Centring halves the spare room: on the primary monitor 1024 + (1024 - 100) / 2 = 1486, over
  // the owner 100 + (400 - 100) / 2 = 250. A hidden owner gives way to the primary monitor. The
  // owner's point adds corner, point and offset: 100 + 30 - 100 = 30 and 50 + 20 + 1 = 71.
  const struct Case {
    const char* what;
    bool owner_shown;
    Placement placement;
    Rect expected;
  } cases[] = {
      {"on the screen", true, {.point = {7, 9}}, {7, 9, 107, 49}},
      {"primary monitor", true, {.anchor = Anchor::PrimaryMonitor}, {1486, 364, 1586, 404}},
      {"over the owner", true, {.anchor = Anchor::OverOwner, .owner = owner}, {250, 130, 350, 170}},
      {"over a hidden owner", false, {.anchor = Anchor::OverOwner, .owner = owner},
       {1486, 364, 1586, 404}},
      {"beside a point of the owner", true,
       {.anchor = Anchor::OwnerPoint, .owner = owner, .point = {30, 20}, .offset = {-100, 1}},
       {30, 71, 130, 111}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    b.ShowWindow(owner, c.owner_shown);
    EXPECT_EQ(b.Place(w, size, c.placement), c.expected);
    EXPECT_EQ(b.Bounds(w), c.expected);
  }
}

}  // namespace
}  // namespace backend
