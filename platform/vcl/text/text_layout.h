#pragma once
// DrawText of the system, the one routine that both measures and draws text,
// so a box sized by DT_CALCRECT holds exactly the lines later drawn in it.
// Covers: line breaks (CR LF, LF CR, lone CR, lone LF, VT, FF, NEL, U+2028,
// U+2029; a break at the very end adds no line), DT_WORDBREAK at blanks and
// where the line-breaking rules allow (a word wider than the box is cut where
// the line ends, between two characters), soft hyphens, "&" prefixes,
// DT_EXPANDTABS, per-line DT_CENTER/DT_RIGHT, DT_VCENTER/DT_BOTTOM with
// DT_SINGLELINE, DT_NOCLIP, DT_CALCRECT.
// Skips: ellipses, DT_EXTERNALLEADING, DT_INTERNAL, DT_TABSTOP, right-to-left.
#include <cstdint>
#include <string_view>

#include "platform/backend/fonts/font.h"
#include "platform/vcl/graphics/geometry.h"

namespace vcl {

inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_EXPANDTABS = 0x0040;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

// Lays `text` (bytes; UTF-8 if valid, else Windows-1252) out in `rect` with the DT_ `format` and
// draws it onto `surface` in `rgb`, clipped to `rect` unless DT_NOCLIP (and always to the
// surface's clip). With DT_CALCRECT nothing is drawn and rect's Right/Bottom are set to the
// extent the text needs (width of the widest line, height of all lines), like Windows.
// Returns the height of the text in pixels; with DT_VCENTER or DT_BOTTOM (and DT_SINGLELINE)
// the distance from rect's Top to the bottom of the text, as Windows does. An empty text has
// no line. `surface` may be nullptr (measure only).
int DrawTextBox(const backend::fonts::GlyphSurface* surface, const backend::fonts::Font& font,
                std::uint32_t rgb, bool underline, std::string_view text, TRect& rect,
                unsigned format);

// Starts mapping, on a thread of its own, the libraries that laying out
// `text` will need and that no text before has asked for: HarfBuzz (which
// brings GLib and Graphite along), FriBidi, libunibreak, libthai's
// dictionary. Each takes a
// millisecond or so, which a text set well before its first paint then
// does not wait for. Returns at once; laying out waits for a library still
// being mapped.
void PrepareTextLibraries(std::string_view text);

// Width in pixels of one line of text, no prefix or tab handling (TextWidth of the canvas).
int TextWidth(const backend::fonts::Font& font, std::string_view text);

}  // namespace vcl
