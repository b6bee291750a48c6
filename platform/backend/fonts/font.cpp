/*
 * Measures, shapes and draws text through one Face, which holds the FreeType face, the cached
 * glyphs and the shaper. A character becomes a glyph index, the index a cached glyph, and the
 * glyph's coverage or colour pixels are mixed into the surface. Measuring uses the font's own
 * size, while drawing asks for glyphs at the surface's scale. Const methods still fill those
 * caches, so const does not mean that calls may run side by side.
 */
#include "platform/backend/fonts/font.h"

#include <algorithm>

#include "platform/backend/fonts/font_face.h"
#include "platform/backend/fonts/harfbuzz.h"

namespace backend::fonts {
namespace {

// A premultiplied colour pixel over what lies beneath.
std::uint32_t Over(std::uint32_t under, std::uint32_t over) {
  // The upper colour already carries its alpha, so only the lower one is weighted: 128 at alpha
  // 128 over 255 gives 128 + 127 = 255. The cap keeps a sum above 255 from spilling into the next
  // channel.
  const unsigned alpha = over >> 24;
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned below = (under >> shift) & 0xFF;
    const unsigned above = (over >> shift) & 0xFF;
    result |= std::min(255u, above + (below * (255 - alpha) + 127) / 255) << shift;
  }
  return result;
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned coverage) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned below = (under >> shift) & 0xFF;
    const unsigned above = (over >> shift) & 0xFF;
    // Adding 127 rounds to nearest; coverage 255 gives exactly the upper colour.
    result |= ((above * coverage + below * (255 - coverage) + 127) / 255) << shift;
  }
  return result;
}

}  // namespace

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares it.
Font::~Font() = default;

const FontMetrics& Font::Metrics() const { return face_->metrics; }
std::string_view Font::FamilyName() const { return face_->family; }
int Font::EmPixels() const { return face_->em; }

int Font::Advance(char32_t code) const { return face_->GlyphFor(code).advance; }

void Font::Draw(const GlyphSurface& surface, int x, int baseline, char32_t code,
                std::uint32_t rgb) const {
  DrawGlyph(surface, x, baseline, GlyphIndex(code), rgb);
}

// FreeType returns index 0 for a character the face does not map.
bool Font::Covers(char32_t code) const { return GlyphIndex(code) != 0; }

std::uint32_t Font::GlyphIndex(char32_t code) const {
  return FT_Get_Char_Index(face_->ft.get(), code);
}

int Font::GlyphAdvance(std::uint32_t index) const { return face_->GlyphAt(index).advance; }

GlyphInk Font::InkOf(std::uint32_t index) const {
  const Glyph& glyph = face_->GlyphAt(index);
  // Top counts upwards from the baseline: top 9 with 12 rows gives 9 above and 3 below. Ink wholly
  // above the baseline makes below negative.
  return glyph.rows == 0 ? GlyphInk{} : GlyphInk{glyph.top, glyph.rows - glyph.top};
}

void Font::DrawGlyph(const GlyphSurface& surface, int x, int baseline, std::uint32_t index,
                     std::uint32_t rgb) const {
  const ScaleFactor scale = surface.scale;
  const Glyph& glyph = face_->GlyphAt(index, scale);
  // The glyph's bearings are already device pixels, so only the pen position is scaled.
  const int left = scale.ToDevice(x) + glyph.left;
  const int top = scale.ToDevice(baseline) - glyph.top;
  // The clip becomes a range of the glyph's own columns and rows: left 95 against a clip at 100
  // starts at column 5. A glyph wholly outside gets an empty range.
  const int col_begin = std::max(0, scale.ToDevice(surface.clip_left) - left);
  const int col_end = std::min(glyph.width, scale.ToDevice(surface.clip_right) - left);
  const int row_begin = std::max(0, scale.ToDevice(surface.clip_top) - top);
  const int row_end = std::min(glyph.rows, scale.ToDevice(surface.clip_bottom) - top);
  for (int row = row_begin; row < row_end; ++row) {
    std::uint32_t* line = surface.pixels + std::size_t(top + row) * std::size_t(surface.stride);
    const std::size_t offset = std::size_t(row) * std::size_t(glyph.width);
    if (!glyph.colour.empty()) {
      const std::uint32_t* colour = glyph.colour.data() + offset;
      for (int col = col_begin; col < col_end; ++col)
        if (colour[col] >> 24 != 0) line[left + col] = Over(line[left + col], colour[col]);
      continue;
    }
    const std::uint8_t* coverage = glyph.coverage.data() + offset;
    for (int col = col_begin; col < col_end; ++col)
      if (coverage[col] != 0) line[left + col] = Blend(line[left + col], rgb, coverage[col]);
  }
}

std::vector<ShapedGlyph> Font::Shape(std::u32string_view text, std::size_t begin,
                                     std::size_t end, bool right_to_left) const {
  // Opened on first use; after a failure the pointer stays null, so the next call tries again.
  if (!face_->shaper) {
    face_->shaper = HarfBuzzFont::Open(face_->file.path, face_->file.index, face_->em);
    if (!face_->shaper) return {};
  }
  std::vector<ShapedGlyph> glyphs = face_->shaper->Shape(text, begin, end, right_to_left);
  // HarfBuzz measures a bitmap face's design advances; it is drawn scaled.
  if (face_->bitmap_scale > 0)
    for (ShapedGlyph& glyph : glyphs)
      if (glyph.advance != 0) glyph.advance = GlyphAdvance(glyph.index);
  return glyphs;
}

void Font::PrepareFallbacks(const std::vector<FallbackKey>& keys) const {
  PrepareFallbackFonts(*face_, keys);
}

const Font* Font::FallbackFor(FallbackKey key) const { return FallbackFont(*face_, key); }

void FillBar(const GlyphSurface& surface, int left, int top, int right, int bottom,
             std::uint32_t rgb) {
  const ScaleFactor scale = surface.scale;
  left = scale.ToDevice(std::max(left, surface.clip_left));
  top = scale.ToDevice(std::max(top, surface.clip_top));
  right = scale.ToDevice(std::min(right, surface.clip_right));
  bottom = scale.ToDevice(std::min(bottom, surface.clip_bottom));
  // A bar clipped away sideways would hand std::fill a reversed range; reversed rows merely skip
  // the loop.
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* line = surface.pixels + std::size_t(y) * std::size_t(surface.stride);
    std::fill(line + left, line + right, rgb);
  }
}

}  // namespace backend::fonts
