#include "platform/backend/fonts/font.h"

#include <algorithm>

#include "platform/backend/fonts/font_face.h"

namespace backend::fonts {
namespace {

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned coverage) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned below = (under >> shift) & 0xFF;
    const unsigned above = (over >> shift) & 0xFF;
    result |= ((above * coverage + below * (255 - coverage) + 127) / 255) << shift;
  }
  return result;
}

}  // namespace

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
Font::~Font() = default;

const FontMetrics& Font::Metrics() const { return face_->metrics; }
std::string_view Font::FamilyName() const { return face_->family; }
int Font::EmPixels() const { return face_->em; }

int Font::Advance(char32_t code) const { return face_->GlyphFor(code).advance; }

void Font::Draw(const GlyphSurface& surface, int x, int baseline, char32_t code,
                std::uint32_t rgb) const {
  const int scale = surface.scale;
  const Glyph& glyph = face_->GlyphFor(code, scale);
  const int left = x * scale + glyph.left;
  const int top = baseline * scale - glyph.top;
  const int col_begin = std::max(0, surface.clip_left * scale - left);
  const int col_end = std::min(glyph.width, surface.clip_right * scale - left);
  const int row_begin = std::max(0, surface.clip_top * scale - top);
  const int row_end = std::min(glyph.rows, surface.clip_bottom * scale - top);
  for (int row = row_begin; row < row_end; ++row) {
    const std::uint8_t* coverage = glyph.coverage.data() + std::size_t(row) * glyph.width;
    std::uint32_t* line = surface.pixels + std::size_t(top + row) * surface.stride;
    for (int col = col_begin; col < col_end; ++col)
      if (coverage[col] != 0) line[left + col] = Blend(line[left + col], rgb, coverage[col]);
  }
}

void FillBar(const GlyphSurface& surface, int left, int top, int right, int bottom,
             std::uint32_t rgb) {
  const int scale = surface.scale;
  left = std::max(left, surface.clip_left) * scale;
  top = std::max(top, surface.clip_top) * scale;
  right = std::min(right, surface.clip_right) * scale;
  bottom = std::min(bottom, surface.clip_bottom) * scale;
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* line = surface.pixels + std::size_t(y) * surface.stride;
    std::fill(line + left, line + right, rgb);
  }
}

}  // namespace backend::fonts
