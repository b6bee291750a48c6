#pragma once
// What fills areas: a solid colour, or an 8 x 8 pattern repeated from the
// origin of the pixels drawn on, as the system aligns brushes to the device.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/vcl/graphics/color.h"

namespace vcl {

class TBitmap;

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;

  // Copies the bitmap's top-left 8 x 8 pixels (a smaller bitmap is tiled)
  // as the pattern; nullptr or an empty bitmap returns to the solid colour.
  void SetBitmap(const TBitmap* bitmap);
  bool HasBitmap() const { return pattern_.has_value(); }

  // The pixel the brush puts at (x, y) of the pixels drawn on.
  std::uint32_t PixelAt(int x, int y) const;

  bool operator==(const TBrush&) const = default;

 private:
  std::optional<std::array<std::uint32_t, 64>> pattern_;
};

}  // namespace vcl
