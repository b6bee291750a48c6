#pragma once
// The FreeType side of a Font: one sized face and the glyphs rendered from it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/fonts/face_match.h"
#include "platform/backend/fonts/font.h"
#include <ft2build.h>
#include FT_FREETYPE_H

namespace backend::fonts {

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// One rendered glyph, `width` x `rows`, its top-left corner at (left, -top)
// from the pen position on the baseline: 8-bit coverage, or for a colour
// glyph premultiplied 0xAARRGGBB pixels.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
  std::vector<std::uint32_t> colour;
};

class HarfBuzzFont;  // shaping state, made on the first shaped run

struct Font::Face {
  Face();
  ~Face();
  FacePtr ft;
  FaceFile file;
  FontRequest request;  // what was asked for, which fallbacks are sought for
  int em = 0;
  // A colour bitmap face (emoji) has fixed sizes: its glyphs are scaled by
  // this to the line height of the font it stands in for. 0 for outlines.
  double bitmap_scale = 0;
  std::string family;
  FontMetrics metrics;
  std::unordered_map<std::uint32_t, Glyph> glyphs;  // by index, rendered on first use
  std::unique_ptr<HarfBuzzFont> shaper;

  // The same face at a multiple (whole or fractional) of the em, for dense screens: a size of the
  // FreeType face of its own (freed with the face), and its glyphs. A colour
  // bitmap face scales its one strike instead.
  struct Enlarged {
    FT_Size size = nullptr;
    std::unordered_map<std::uint32_t, Glyph> glyphs;  // by index
  };
  std::map<int, Enlarged> enlarged;  // by the scale's steps

  // Rendered at `scale` times the em.
  const Glyph& GlyphAt(std::uint32_t index, ScaleFactor scale = 1);
  const Glyph& GlyphFor(char32_t code, ScaleFactor scale = 1) {
    return GlyphAt(FT_Get_Char_Index(ft.get(), code), scale);
  }
};

// Opens the file at the class library's height; nullptr when FreeType cannot,
// or the face is neither scalable nor a colour bitmap face. A colour bitmap
// face is scaled so its lines are `line_height` tall (0: as tall as its em).
std::unique_ptr<Font::Face> OpenFace(FT_Library library, const FaceFile& file,
                                     const FontRequest& request, int line_height = 0);

// The fallbacks of the registry (font_registry.cpp) for a face's request.
void PrepareFallbackFonts(const Font::Face& face, const std::vector<FallbackKey>& keys);
const Font* FallbackFont(const Font::Face& face, FallbackKey key);

}  // namespace backend::fonts
