#include "platform/vcl/graphics/raster_op.h"

#include <optional>

#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/pixel_buffer.h"

namespace vcl {
namespace {

constexpr std::uint32_t kRgbBits = 0x00FFFFFF;

// Bit P*4 + S*2 + D of the table is the result for those three input bits.
//
// For a pixel's pattern P and source S the operation reduces to
// result = (D & and_mask) ^ xor_mask: each bit of a pixel falls in one of
// the four (P, S) rows of the table, whose entries for D = 0 and D = 1 say
// whether that bit is kept, inverted, cleared or set. The masks are formed
// without branches from the four rows' selectors, so one loop serves every
// operation at the speed of a plain copy.
class TruthTable {
 public:
  explicit TruthTable(std::uint32_t rop) : table_(std::uint8_t(rop >> 16)) {
    for (int row = 0; row < 4; ++row) {
      const bool when_clear = (table_ >> (row * 2)) & 1;
      const bool when_set = (table_ >> (row * 2 + 1)) & 1;
      keep_[row] = when_clear != when_set ? kRgbBits : 0;
      flip_[row] = when_clear ? kRgbBits : 0;
    }
  }

  bool ReadsPattern() const { return ((table_ >> 4) ^ table_) & 0x0F; }
  bool ReadsSource() const { return ((table_ >> 2) ^ table_) & 0x33; }

  std::uint32_t Apply(std::uint32_t d, std::uint32_t p, std::uint32_t s) const {
    const std::uint32_t rows[4] = {~p & ~s, ~p & s, p & ~s, p & s};
    const std::uint32_t and_mask =
        (rows[0] & keep_[0]) | (rows[1] & keep_[1]) | (rows[2] & keep_[2]) | (rows[3] & keep_[3]);
    const std::uint32_t xor_mask =
        (rows[0] & flip_[0]) | (rows[1] & flip_[1]) | (rows[2] & flip_[2]) | (rows[3] & flip_[3]);
    return (d & and_mask) ^ xor_mask;
  }

 private:
  std::uint8_t table_;
  std::uint32_t keep_[4];
  std::uint32_t flip_[4];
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

  static const std::uint32_t kNothing[1] = {0};
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    std::uint32_t* row = pixels.Row(y);
    // The pattern repeats every 8 pixels; a plain colour is 8 equal ones.
    std::uint32_t pattern[8] = {};
    if (reads_pattern)
      for (int i = 0; i < 8; ++i) pattern[i] = dest.Brush.PixelAt(i, y);
    // Indexed from the row's start: the row pointer moved by a negative
    // shift would point before the buffer.
    const std::uint32_t* from = reads_source ? source->Row(y + shift.Y) : kNothing;
    const int step = reads_source ? 1 : 0, from_x = reads_source ? shift.X : 0;
    for (int x = visible.Left; x < visible.Right; ++x)
      row[x] = table.Apply(row[x], pattern[x & 7], from[(x + from_x) * step]);
  }
  return true;
}

}  // namespace vcl
