#pragma once
// The one loop behind every raster operation of the canvas and the system
// calls: each ternary operation code is reduced, per pixel, to an
// (and, xor) pair applied to the destination.
#include <cstdint>

#include "platform/vcl/graphics/geometry.h"

namespace vcl {

class PixelBuffer;
class TCanvas;

// Combines every pixel of `dest` inside its logical `rect` and its clip with
// the pattern (dest's brush) and the `source` pixels read from point
// `source_at` of the source's pixels on, by the truth table in bits 16..23 of
// `rop`, device pixel by device pixel. Pixels whose source lies outside
// `source` stay as they are. False when the operation
// reads a source and `source` is null.
bool RasterOp(TCanvas& dest, const TRect& rect, const PixelBuffer* source, TPoint source_at,
              std::uint32_t rop);

}  // namespace vcl
