#include "platform/backend/fonts/font_face.h"

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/backend/fonts/harfbuzz.h"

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

// FreeType's load flags for what fontconfig settled, as Xft and cairo map
// them; the defaults (hinted fully, anti-aliased) are FT_LOAD_DEFAULT.
FT_Int32 LoadFlags(const Rasterising& how) {
  FT_Int32 flags = FT_LOAD_DEFAULT;
  if (!how.hinting || how.hint_style == 0)
    flags |= FT_LOAD_NO_HINTING;
  else if (!how.antialias)
    flags |= FT_LOAD_TARGET_MONO;
  else if (how.hint_style == 1)
    flags |= FT_LOAD_TARGET_LIGHT;
  if (how.autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
  return flags;
}

void CopyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
    std::uint8_t* target = glyph.coverage.data() + std::size_t(row) * std::size_t(glyph.width);
    for (int col = 0; col < glyph.width; ++col)
      target[col] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                        ? ((source[col / 8] >> (7 - col % 8)) & 1) * 255
                        : source[col];
  }
}

// A colour bitmap (BGRA, premultiplied) shrunk by `scale` with an area
// average, so an emoji drawn at 128 pixels keeps its shapes at 18.
void CopyScaledColour(const FT_Bitmap& bitmap, double scale, Glyph& glyph) {
  const int source_width = int(bitmap.width), source_rows = int(bitmap.rows);
  glyph.width = std::max(1, int(std::lround(source_width * scale)));
  glyph.rows = std::max(1, int(std::lround(source_rows * scale)));
  glyph.colour.assign(std::size_t(glyph.width) * std::size_t(glyph.rows), 0);
  for (int y = 0; y < glyph.rows; ++y) {
    const int y0 = y * source_rows / glyph.rows;
    const int y1 = std::max(y0 + 1, (y + 1) * source_rows / glyph.rows);
    for (int x = 0; x < glyph.width; ++x) {
      const int x0 = x * source_width / glyph.width;
      const int x1 = std::max(x0 + 1, (x + 1) * source_width / glyph.width);
      std::array<unsigned long, 4> sum{};
      for (int sy = y0; sy < y1; ++sy) {
        const unsigned char* pixel = bitmap.buffer + std::ptrdiff_t(sy) * bitmap.pitch + 4 * x0;
        for (int sx = x0; sx < x1; ++sx, pixel += 4)
          for (std::size_t c = 0; c < 4; ++c) sum[c] += pixel[c];
      }
      const unsigned long count = (unsigned long)(x1 - x0) * (unsigned long)(y1 - y0);
      const auto channel = [&](std::size_t c) { return std::uint32_t((sum[c] + count / 2) / count); };
      // BGRA in memory: blue, green, red, alpha.
      glyph.colour[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] =
          channel(3) << 24 | channel(2) << 16 | channel(1) << 8 | channel(0);
    }
  }
}

// At the face's active size; a colour bitmap is shrunk to the line height,
// times `scale`.
Glyph Render(const Font::Face& face, FT_UInt index, ScaleFactor scale) {
  Glyph glyph;
  FT_Face ft = face.ft.get();
  const bool colour = face.bitmap_scale > 0;
  const FT_Int32 flags = colour ? FT_LOAD_COLOR : LoadFlags(face.file.rasterising);
  if (FT_Load_Glyph(ft, index, flags) != 0) return glyph;
  FT_GlyphSlot slot = ft->glyph;
  if (face.file.embolden && !colour) FT_GlyphSlot_Embolden(slot);
  const double factor = colour ? face.bitmap_scale * scale.Value() : 1.0;
  glyph.advance = colour ? int(std::lround(double(slot->advance.x) / 64.0 * factor))
                         : int((slot->advance.x + 32) >> 6);
  const FT_Render_Mode mode =
      face.file.rasterising.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, mode) != 0)
    return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pitch < 0) return glyph;
  glyph.left = int(std::lround(slot->bitmap_left * factor));
  glyph.top = int(std::lround(slot->bitmap_top * factor));
  if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    if (bitmap.width > 0 && bitmap.rows > 0) CopyScaledColour(bitmap, factor, glyph);
    return glyph;
  }
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
    return glyph;
  glyph.width = int(bitmap.width);
  glyph.rows = int(bitmap.rows);
  CopyCoverage(bitmap, glyph);
  return glyph;
}

// Colour bitmap faces come in fixed sizes: the largest is taken and scaled
// down, so emoji look alike at every size.
bool SelectLargestStrike(FT_Face face) {
  if (!FT_HAS_COLOR(face) || face->num_fixed_sizes <= 0) return false;
  int largest = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (face->available_sizes[i].height > face->available_sizes[largest].height) largest = i;
  return FT_Select_Size(face, largest) == 0;
}

}  // namespace

Font::Face::Face() = default;
Font::Face::~Face() = default;

const Glyph& Font::Face::GlyphAt(std::uint32_t index, ScaleFactor scale) {
  if (scale == 1) {
    if (auto found = glyphs.find(index); found != glyphs.end()) return found->second;
    return glyphs.emplace(index, Render(*this, index, 1)).first->second;
  }
  Enlarged& at_scale = enlarged[scale.Steps()];
  if (auto found = at_scale.glyphs.find(index); found != at_scale.glyphs.end())
    return found->second;
  if (bitmap_scale > 0)
    return at_scale.glyphs.emplace(index, Render(*this, index, scale)).first->second;
  FT_Size own = ft->size;
  if (!at_scale.size && FT_New_Size(ft.get(), &at_scale.size) == 0) {
    FT_Activate_Size(at_scale.size);
    // In 26.6 fixed point at 72 dpi, which is pixels: em x 1.5 need not be
    // a whole number of pixels.
    FT_Set_Char_Size(ft.get(), 0,
                     FT_F26Dot6(std::int64_t(em) * 64 * scale.Steps() / ScaleFactor::kSteps), 72,
                     72);
  }
  // Without a size of its own (FreeType out of memory) the glyph stays empty.
  Glyph glyph;
  if (at_scale.size) {
    FT_Activate_Size(at_scale.size);
    glyph = Render(*this, index, scale);
    FT_Activate_Size(own);
  }
  return at_scale.glyphs.emplace(index, std::move(glyph)).first->second;
}

std::unique_ptr<Font::Face> OpenFace(FT_Library library, const FaceFile& file,
                                     const FontRequest& request, int line_height) {
  FT_Face raw = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &raw) != 0) return nullptr;
  auto face = std::make_unique<Font::Face>();
  face->ft.reset(raw);
  face->file = file;
  face->request = request;
  face->family = raw->family_name ? raw->family_name : "";
  const int height = request.height;
  if (!FT_IS_SCALABLE(raw)) {
    if (!SelectLargestStrike(raw)) return nullptr;
    const double strike_line =
        double(raw->size->metrics.ascender - raw->size->metrics.descender) / 64.0;
    const double em = height < 0 ? -height : kDefaultEm;
    face->em = int(em);
    face->bitmap_scale = (line_height > 0 ? line_height : em) / std::max(1.0, strike_line);
    const double ascent = double(raw->size->metrics.ascender) / 64.0 * face->bitmap_scale;
    face->metrics.ascent = int(std::lround(ascent));
    const double descent = double(-raw->size->metrics.descender) / 64.0 * face->bitmap_scale;
    face->metrics.descent = int(std::lround(descent));
    face->metrics.height = face->metrics.ascent + face->metrics.descent;
    return face;
  }
  const DesignExtent cell = CellExtent(raw);
  face->em = EmFor(height, raw, cell);
  if (FT_Set_Pixel_Sizes(raw, 0, FT_UInt(face->em)) != 0) return nullptr;
  face->metrics = MetricsFor(*face, cell, height);
  return face;
}

}  // namespace backend::fonts
