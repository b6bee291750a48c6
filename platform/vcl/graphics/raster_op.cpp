#include "platform/vcl/graphics/raster_op.h"

#include <optional>

#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/pixel_buffer.h"

namespace vcl {
namespace {

constexpr std::uint32_t kRgbBits = 0x00FFFFFF;

// Bit P*4 + S*2 + D of the table is the result for those three input bits.
class TruthTable {
 public:
  explicit TruthTable(std::uint32_t rop) : table_(std::uint8_t(rop >> 16)) {}

  bool ReadsPattern() const { return ((table_ >> 4) ^ table_) & 0x0F; }
  bool ReadsSource() const { return ((table_ >> 2) ^ table_) & 0x33; }

  // The masks that give result = (D & and_mask) ^ xor_mask for a pixel's
  // pattern and source: each bit of the pair selects one (P, S) row of the
  // table, whose entries for D = 0 and D = 1 say whether that bit is kept,
  // inverted, cleared or set.
  struct Masks {
    std::uint32_t and_mask = 0;
    std::uint32_t xor_mask = 0;
  };
  Masks Reduce(std::uint32_t pattern, std::uint32_t source) const {
    Masks masks;
    for (int row = 0; row < 4; ++row) {
      const std::uint32_t bits = ((row & 2) ? pattern : ~pattern) & ((row & 1) ? source : ~source);
      const bool when_clear = (table_ >> (row * 2)) & 1;
      const bool when_set = (table_ >> (row * 2 + 1)) & 1;
      if (when_clear != when_set) masks.and_mask |= bits;
      if (when_clear) masks.xor_mask |= bits;
    }
    return {masks.and_mask & kRgbBits, masks.xor_mask & kRgbBits};
  }

 private:
  std::uint8_t table_;
};

}  // namespace

bool RasterOp(TCanvas& dest, const TRect& rect, const PixelBuffer* source, TPoint source_at,
              std::uint32_t rop) {
  const TruthTable table(rop);
  const bool reads_source = table.ReadsSource(), reads_pattern = table.ReadsPattern();
  if (reads_source && !source) return false;
  if (reads_pattern && dest.Brush.Style == bsClear) return true;

  PixelBuffer& pixels = dest.Target();
  const TRect device = dest.ToDevice(rect);
  // Source pixel of device (x, y) is (x + shift.X, y + shift.Y).
  const TPoint shift{source_at.X - device.Left, source_at.Y - device.Top};
  TRect visible = Intersect(device, dest.ToDevice(dest.ClipRect()));
  if (reads_source)
    visible =
        Intersect(visible, Offset({0, 0, source->Width(), source->Height()}, -shift.X, -shift.Y));
  if (visible.IsEmpty()) return true;

  // A blit within one buffer reads the pixels as they were before it began.
  std::optional<PixelBuffer> before;
  if (reads_source && source == &pixels) source = &before.emplace(pixels);

  for (int y = visible.Top; y < visible.Bottom; ++y) {
    std::uint32_t* row = pixels.Row(y);
    for (int x = visible.Left; x < visible.Right; ++x) {
      const std::uint32_t pattern = reads_pattern ? dest.Brush.PixelAt(x, y) : 0;
      const std::uint32_t from = reads_source ? source->At(x + shift.X, y + shift.Y) : 0;
      const TruthTable::Masks masks = table.Reduce(pattern, from);
      row[x] = (row[x] & masks.and_mask) ^ masks.xor_mask;
    }
  }
  return true;
}

}  // namespace vcl
