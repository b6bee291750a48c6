/*
 * Packs a literal colour or a reference to a system colour into one 32-bit value. Pens, brushes
 * and fonts carry that value unresolved, and ColorToPixel looks it up only when pixels are needed.
 */
#pragma once
// Colours as the class library writes them: $00BBGGRR, or a system colour
// (high byte set, low byte the Windows COLOR_ index) that we resolve to the
// classic Windows 3.1 scheme, as the program was designed against it.
#include <cstdint>

namespace vcl {

using TColor = std::int32_t;

// Red sits in the low byte, the reverse of a pixel: RGB(128, 0, 0) is 0x000080, which ColorToPixel
// turns into 0x800000. The high byte stays 0, so the result is never taken for a system colour.
constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TColor(red | (green << 8) | (blue << 16));
}

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);

// The top bit marks the value, making it negative as a TColor. SystemColor(15) is 0x8000000F, and
// ColorToPixel uses its low byte, 15, as the table index.
constexpr TColor SystemColor(int index) { return TColor(0x80000000u | unsigned(index)); }

// These indices must match the order of kSystemPixels in color.cpp, whose last entry is 24.
// Comparing goes by value, not by look: clWindow and clWhite give the same pixel, yet brushes
// holding them are unequal.
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);

// 0x00RRGGBB for the pixel buffers; an unknown system colour gives black.
std::uint32_t ColorToPixel(TColor color);
// Gives a literal colour, so a system colour does not survive the round trip: clBtnFace becomes
// 0xC0C0C0 and comes back as clSilver.
TColor PixelToColor(std::uint32_t pixel);

}  // namespace vcl
