#pragma once
// The system's drawing calls on a device context, which here is the class
// library's canvas.
// Covers: PatBlt and BitBlt with every ternary raster operation code (the
// pattern is the canvas's brush, its 8 x 8 bitmap aligned to the device
// origin; a clear brush leaves pattern operations undone, as FillRect does),
// overlapping blits within one canvas, DrawText.
// Skips: StretchBlt, negative (mirroring) sizes, palettes, monochrome
// conversions; the canvas's pen position and font are not device state here.
#include <cstdint>

#include "platform/vcl/graphics/geometry.h"
#include "platform/vcl/text/text_layout.h"

namespace vcl {

class TCanvas;
using HDC = TCanvas*;
using DWORD = std::uint32_t;

// Bits 16..23 are the truth table: bit P*4 + S*2 + D is the result for
// pattern bit P, source bit S and destination bit D.
inline constexpr DWORD SRCCOPY = 0x00CC0020;    // S
inline constexpr DWORD SRCPAINT = 0x00EE0086;   // S | D
inline constexpr DWORD SRCAND = 0x008800C6;     // S & D
inline constexpr DWORD SRCINVERT = 0x00660046;  // S ^ D
inline constexpr DWORD PATCOPY = 0x00F00021;    // P
inline constexpr DWORD PATINVERT = 0x005A0049;  // P ^ D
inline constexpr DWORD DSTINVERT = 0x00550009;  // ~D
inline constexpr DWORD BLACKNESS = 0x00000042;  // 0
inline constexpr DWORD WHITENESS = 0x00FF0062;  // 1
inline constexpr DWORD DPa = 0x00A000C9;        // P & D

// Logical coordinates of each context. False when `dc` is null, or when the
// operation reads a source and `source` is null.
bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop);

// TCanvas::DrawText over `count` bytes of `text` (-1: up to its NUL).
// Returns the height of the text, 0 when `dc`, `text` or `rect` is null.
int DrawText(HDC dc, const char* text, int count, TRect* rect, unsigned format);

}  // namespace vcl
