#pragma once
// The FreeType side of a Font: one sized face and the glyphs rendered from it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/fonts/face_match.h"
#include "platform/backend/fonts/font.h"

namespace backend::fonts {

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// One rendered glyph: 8-bit coverage, `width` x `rows`, its top-left corner
// at (left, -top) from the pen position on the baseline.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

struct Font::Face {
  FacePtr ft;
  bool embolden = false;
  int em = 0;
  std::string family;
  FontMetrics metrics;
  std::unordered_map<char32_t, Glyph> glyphs;  // rendered on first use

  // The same face at a multiple of the em, for dense screens: a size of the
  // FreeType face of its own (freed with the face), and its glyphs.
  struct Enlarged {
    FT_Size size = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  std::map<int, Enlarged> enlarged;  // by scale

  // Rendered at `scale` times the em.
  const Glyph& GlyphFor(char32_t code, int scale = 1);
};

// Opens the file at the class library's height; nullptr when FreeType cannot
// or the face is not scalable.
std::unique_ptr<Font::Face> OpenFace(FT_Library library, const FaceFile& file, int height);

}  // namespace backend::fonts
