#pragma once
// Screen fonts for the canvas: a family name resolved through the system's
// font configuration, glyphs rasterised once and kept for the whole process.
// Used from the UI thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace backend::fonts {

struct FontRequest {
  std::string family;
  // As the class library means it: negative = character (em) height in
  // pixels, positive = cell height (ascent + descent), 0 = the default size.
  int height = 0;
  bool bold = false;
  bool italic = false;
};

struct FontMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below it
  int height = 0;   // ascent + descent, the line height
  int average_char_width = 0;
  int underline_offset = 0;  // first underline row, counted down from the baseline
  int underline_thickness = 1;
};

// Where glyphs are drawn: 0x00RRGGBB pixels, `stride` per row. Nothing is
// drawn outside [clip_left, clip_right) x [clip_top, clip_bottom), which must
// lie inside the pixels. Positions and the clip are logical pixels, `scale`
// device pixels each way: text is measured at the font's own size and its
// glyphs rasterised at `scale` times that size, so a dense screen shows the
// same lines, crisp.
struct GlyphSurface {
  std::uint32_t* pixels = nullptr;
  int stride = 0;
  int clip_left = 0;
  int clip_top = 0;
  int clip_right = 0;
  int clip_bottom = 0;
  int scale = 1;
};

class Font {
 public:
  struct Face;  // FreeType state, private to the backend
  explicit Font(std::unique_ptr<Face> face);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontMetrics& Metrics() const;
  // The family of the face actually used ("Liberation Sans" for "Arial").
  std::string_view FamilyName() const;
  int EmPixels() const;

  // Horizontal advance in whole pixels. Pairs are not kerned: the program's
  // layouts come from a system whose text output did not kern either.
  int Advance(char32_t code) const;

  // Blends the anti-aliased glyph in `rgb` with its origin at (x, baseline).
  void Draw(const GlyphSurface& surface, int x, int baseline, char32_t code,
            std::uint32_t rgb) const;

 private:
  std::unique_ptr<Face> face_;
};

// Fills [left, right) x [top, bottom) in `rgb` inside the surface's clip: the
// solid bar of an underline.
void FillBar(const GlyphSurface& surface, int left, int top, int right, int bottom,
             std::uint32_t rgb);

// Starts loading the system's font configuration in the background, so
// that the first font is ready sooner. Optional: FindFont does it otherwise.
void PrepareFonts();

// The font for a request, opened on first use and cached; nullptr when no
// usable face exists on this system.
const Font* FindFont(const FontRequest& request);

}  // namespace backend::fonts
