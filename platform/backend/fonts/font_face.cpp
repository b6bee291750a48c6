#include "platform/backend/fonts/font_face.h"

#include FT_TRUETYPE_TABLES_H
#include FT_SYNTHESIS_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <cmath>

namespace backend::fonts {
namespace {

// With no height given, GDI picks a default; 12 pixels is a plain screen size.
constexpr int kDefaultEm = 12;

struct DesignExtent {
  double ascent;   // font units above the baseline
  double descent;  // font units below it
};

// Windows builds its cell from the OS/2 table's win metrics; the
// metric-compatible faces copy them, so lines come out as tall as there.
DesignExtent CellExtent(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    return {double(os2->usWinAscent), double(os2->usWinDescent)};
  return {double(face->ascender), double(-face->descender)};
}

int EmFor(int height, FT_Face face, const DesignExtent& cell) {
  if (height < 0) return -height;
  if (height == 0) return kDefaultEm;
  const double em = height * double(face->units_per_EM) / (cell.ascent + cell.descent);
  return std::max(1, int(std::lround(em)));
}

// The average width as fonts of the program's era defined it: lowercase
// letters and space weighted by their frequency in English. Newer faces
// store an all-glyph average instead, which would widen tab stops.
int WeightedAverageWidth(Font::Face& face) {
  constexpr std::array<int, 26> kLetterWeights = {64, 14, 27, 35, 100, 20, 14, 42, 63,
                                                  3,  6,  35, 20, 56,  56, 17, 4,  49,
                                                  56, 71, 31, 10, 18,  3,  18, 2};
  constexpr int kSpaceWeight = 166;
  long sum = long(face.GlyphFor(U' ').advance) * kSpaceWeight;
  for (std::size_t i = 0; i < kLetterWeights.size(); ++i)
    sum += long(face.GlyphFor(char32_t(U'a' + i)).advance) * kLetterWeights[i];
  return int((sum + 500) / 1000);
}

// A positive height asks for the cell itself, so the cell is exactly that
// tall even where the whole-pixel em rounds the design's extent.
FontMetrics MetricsFor(Font::Face& face, const DesignExtent& cell, int height) {
  FT_Face ft = face.ft.get();
  const double scale = double(face.em) / ft->units_per_EM;
  FontMetrics metrics;
  metrics.ascent = int(std::lround(cell.ascent * scale));
  metrics.descent = height > 0 ? std::max(0, height - metrics.ascent)
                               : int(std::lround(cell.descent * scale));
  metrics.height = metrics.ascent + metrics.descent;
  metrics.underline_thickness = std::max(1, int(std::lround(ft->underline_thickness * scale)));
  const double centre = -ft->underline_position * scale;
  const int offset = int(std::lround(centre - metrics.underline_thickness / 2.0));
  metrics.underline_offset =
      std::clamp(offset, 0, std::max(0, metrics.descent - metrics.underline_thickness));
  metrics.average_char_width = WeightedAverageWidth(face);
  return metrics;
}

Glyph Render(FT_Face face, FT_UInt index, bool embolden) {
  Glyph glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  if (embolden) FT_GlyphSlot_Embolden(slot);
  glyph.advance = int((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = int(bitmap.width);
  glyph.rows = int(bitmap.rows);
  glyph.coverage.resize(std::size_t(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row)
    std::copy_n(bitmap.buffer + std::size_t(row) * bitmap.pitch, glyph.width,
                glyph.coverage.begin() + std::size_t(row) * glyph.width);
  return glyph;
}

}  // namespace

const Glyph& Font::Face::GlyphFor(char32_t code, int scale) {
  if (scale <= 1) {
    if (auto found = glyphs.find(code); found != glyphs.end()) return found->second;
    Glyph glyph = Render(ft.get(), FT_Get_Char_Index(ft.get(), code), embolden);
    return glyphs.emplace(code, std::move(glyph)).first->second;
  }
  Enlarged& at_scale = enlarged[scale];
  if (auto found = at_scale.glyphs.find(code); found != at_scale.glyphs.end())
    return found->second;
  FT_Size own = ft->size;
  if (!at_scale.size && FT_New_Size(ft.get(), &at_scale.size) == 0) {
    FT_Activate_Size(at_scale.size);
    FT_Set_Pixel_Sizes(ft.get(), 0, FT_UInt(em * scale));
  }
  // Without a size of its own (FreeType out of memory) the glyph stays empty.
  Glyph glyph;
  if (at_scale.size) {
    FT_Activate_Size(at_scale.size);
    glyph = Render(ft.get(), FT_Get_Char_Index(ft.get(), code), embolden);
    FT_Activate_Size(own);
  }
  return at_scale.glyphs.emplace(code, std::move(glyph)).first->second;
}

std::unique_ptr<Font::Face> OpenFace(FT_Library library, const FaceFile& file, int height) {
  FT_Face raw = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &raw) != 0) return nullptr;
  auto face = std::make_unique<Font::Face>();
  face->ft.reset(raw);
  if (!FT_IS_SCALABLE(raw)) return nullptr;
  const DesignExtent cell = CellExtent(raw);
  face->em = EmFor(height, raw, cell);
  if (FT_Set_Pixel_Sizes(raw, 0, FT_UInt(face->em)) != 0) return nullptr;
  face->embolden = file.embolden;
  face->family = raw->family_name ? raw->family_name : "";
  face->metrics = MetricsFor(*face, cell, height);
  return face;
}

}  // namespace backend::fonts
