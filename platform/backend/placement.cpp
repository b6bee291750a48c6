/*
 * Works out the screen rectangle for a window from its anchor, keeping the size as given.
 */
#include "platform/backend/placement.h"

namespace backend {
namespace {

Point CentredIn(const Rect& area, Size size) {
  // A size larger than the area gives a negative half, so the window sticks out on both sides.
  return {area.left + (area.Width() - size.width) / 2, area.top + (area.Height() - size.height) / 2};
}

}  // namespace

Rect PlaceOnScreen(const Placement& placement, Size size, const Rect& primary_monitor,
                   std::optional<Rect> owner) {
  using Anchor = Placement::Anchor;
  switch (placement.anchor) {
    case Anchor::Screen:
      return RectAt(placement.point, size);
    case Anchor::PrimaryMonitor:
      return RectAt(CentredIn(primary_monitor, size), size);
    case Anchor::OverOwner:
      return RectAt(CentredIn(owner.value_or(primary_monitor), size), size);
    case Anchor::OwnerPoint: {
      // Without an owner, point and offset are added to a default Point.
      const Point origin = owner ? Point{owner->left, owner->top} : Point{};
      return RectAt({origin.x + placement.point.x + placement.offset.x,
                     origin.y + placement.point.y + placement.offset.y},
                    size);
    }
  }
  // Reached only when the anchor matches no case above.
  return RectAt(placement.point, size);
}

}  // namespace backend
