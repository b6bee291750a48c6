#include "platform/vcl/graphics/raster_op.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/pixel_buffer.h"

namespace vcl {
namespace {

constexpr std::uint32_t kRgbBits = 0x00FFFFFF;
constexpr std::uint32_t kMarkBits = kBeneath & ~kRgbBits;

// Bit P*4 + S*2 + D of the table is the result for those three input bits.
//
// For a pixel's pattern P and source S the operation reduces to
// result = (D & and_mask) ^ xor_mask: each bit of a pixel falls in one of
// the four (P, S) rows of the table, whose entries for D = 0 and D = 1 say
// whether that bit is kept, inverted, cleared or set. The masks are formed
// without branches from the four rows' selectors, so one loop serves every
// operation at the speed of a plain copy. The mark of kBeneath survives
// where the result has its colour and an input had the mark.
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
  bool IsSourceCopy() const { return table_ == 0xCC; }
  bool ReadsSource() const { return ((table_ >> 2) ^ table_) & 0x33; }

  std::uint32_t Apply(std::uint32_t d, std::uint32_t p, std::uint32_t s) const {
    const std::uint32_t rows[4] = {~p & ~s, ~p & s, p & ~s, p & s};
    const std::uint32_t and_mask =
        (rows[0] & keep_[0]) | (rows[1] & keep_[1]) | (rows[2] & keep_[2]) | (rows[3] & keep_[3]);
    const std::uint32_t xor_mask =
        (rows[0] & flip_[0]) | (rows[1] & flip_[1]) | (rows[2] & flip_[2]) | (rows[3] & flip_[3]);
    const std::uint32_t result = (d & and_mask) ^ xor_mask;
    return result | (result == (kBeneath & kRgbBits) ? (d | s) & kMarkBits : 0);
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
  const TRect area = dest.ToBuffer(rect);
  // Source pixel of (x, y) is (x + shift.X, y + shift.Y), in logical pixels.
  const TPoint shift{source_at.X - area.Left, source_at.Y - area.Top};
  TRect visible = Intersect(area, dest.ToBuffer(dest.ClipRect()));
  if (reads_source)
    visible =
        Intersect(visible, Offset({0, 0, source->Width(), source->Height()}, -shift.X, -shift.Y));
  if (visible.IsEmpty()) return true;

  // A blit within one buffer reads the pixels as they were before it began.
  std::optional<PixelBuffer> before;
  if (reads_source && source == &pixels) source = &before.emplace(pixels);

  // The loop runs over device pixels. The pattern repeats every 8 logical
  // pixels (a plain colour is 8 equal ones), which is `period` device
  // pixels: the fewest that are a whole number of 8-pixel repeats. Each
  // device pixel of a source of another scale, or shifted by a fraction of
  // a device pixel, is taken by nearest neighbour from the block of its
  // logical pixel in the source.
  const backend::ScaleFactor scale = pixels.Scale();
  constexpr int kSteps = backend::ScaleFactor::kSteps;
  const int repeats = kSteps / std::gcd(8 * scale.Steps(), kSteps);
  const int period = scale.ToDevice(8 * repeats);
  // Where the period is a power of two (scales 1, 2, 4...) a mask finds the
  // pattern's column; otherwise a counter does.
  const int period_mask = (period & (period - 1)) == 0 ? period - 1 : 0;
  const backend::ScaleFactor source_scale = reads_source ? source->Scale() : scale;
  const auto source_device = [&](int device, int logical_shift) {
    const int logical = scale.ToLogical(device);
    const int within = device - scale.ToDevice(logical);
    const int from = logical + logical_shift;
    return source_scale.ToDevice(from) +
           within * source_scale.BlockAt(from) / scale.BlockAt(logical);
  };
  const int left = scale.ToDevice(visible.Left), right = scale.ToDevice(visible.Right);
  std::vector<int> columns;  // source column of each device column, where the grids differ
  if (reads_source && (source_scale != scale || !scale.ShiftsWhole(shift.X)))
    for (int x = left; x < right; ++x) columns.push_back(source_device(x, shift.X));
  std::vector<std::uint32_t> pattern(std::size_t(period), 0);
  static const std::uint32_t kNothing[1] = {0};
  int last_source_row = -1;
  for (int y = scale.ToDevice(visible.Top); y < scale.ToDevice(visible.Bottom); ++y) {
    std::uint32_t* row = pixels.Row(y);
    if (reads_pattern)
      for (int i = 0; i < period; ++i)
        pattern[std::size_t(i)] = dest.Brush.PixelAt(scale.ToLogical(i), scale.ToLogical(y));
    const int source_row = reads_source ? source_device(y, shift.Y) : 0;
    const std::uint32_t* from = reads_source ? source->Row(source_row) : kNothing;
    // Enlarged by a plain copy: each source row once, then copies of it.
    if (!columns.empty() && table.IsSourceCopy()) {
      if (source_row == last_source_row)
        std::copy(pixels.Row(y - 1) + left, pixels.Row(y - 1) + right, row + left);
      else
        for (int x = left; x < right; ++x) row[x] = from[columns[std::size_t(x - left)]];
      last_source_row = source_row;
      continue;
    }
    int phase = left % period;
    if (!columns.empty()) {
      for (int x = left; x < right; ++x, phase = phase + 1 == period ? 0 : phase + 1)
        row[x] = table.Apply(row[x], pattern[std::size_t(phase)], from[columns[std::size_t(x - left)]]);
      continue;
    }
    // Indexed from the row's start: the row pointer moved by a negative
    // shift would point before the buffer.
    const int step = reads_source ? 1 : 0,
              from_x = reads_source ? scale.ToDevice(shift.X) : 0;
    if (period_mask) {
      for (int x = left; x < right; ++x)
        row[x] = table.Apply(row[x], pattern[std::size_t(x & period_mask)], from[(x + from_x) * step]);
      continue;
    }
    for (int x = left; x < right; ++x, phase = phase + 1 == period ? 0 : phase + 1)
      row[x] = table.Apply(row[x], pattern[std::size_t(phase)], from[(x + from_x) * step]);
  }
  return true;
}

}  // namespace vcl
