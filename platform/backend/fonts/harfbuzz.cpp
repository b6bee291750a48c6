/*
 * Shapes runs of text with a HarfBuzz library reached at run time through a table of function
 * pointers. Open builds one hb_font_t for a face file, index and em, or returns nullptr when the
 * table is incomplete; Shape then turns a range of code points into positioned glyphs, with a new
 * buffer for each call. State refers to the function table without owning it, so the table has to
 * outlive every HarfBuzzFont.
 */
#include "platform/backend/fonts/harfbuzz.h"

#include <hb.h>

#include <cmath>

#include "platform/rtl/loaded_library.h"

namespace backend::fonts {
namespace {

// The HarfBuzz functions the shaper calls.
struct Api : rtl::LoadedLibrary {
  Api() : rtl::LoadedLibrary("libharfbuzz.so.0") {}
  TOLVEN_LIBRARY_FUNCTION(hb_blob_create_from_file);
  TOLVEN_LIBRARY_FUNCTION(hb_blob_destroy);
  TOLVEN_LIBRARY_FUNCTION(hb_face_create);
  TOLVEN_LIBRARY_FUNCTION(hb_face_destroy);
  TOLVEN_LIBRARY_FUNCTION(hb_font_create);
  TOLVEN_LIBRARY_FUNCTION(hb_font_destroy);
  TOLVEN_LIBRARY_FUNCTION(hb_font_set_scale);
  TOLVEN_LIBRARY_FUNCTION(hb_font_set_ppem);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_create);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_destroy);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_add_utf32);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_set_direction);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_guess_segment_properties);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_set_cluster_level);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_get_glyph_infos);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_get_glyph_positions);
  TOLVEN_LIBRARY_FUNCTION(hb_buffer_allocation_successful);
  TOLVEN_LIBRARY_FUNCTION(hb_shape);
};

}  // namespace

// Drops the reference it gets, so a missing library goes unnoticed here; Open finds out through
// Complete().
void LoadHarfBuzz() { rtl::Loaded<Api>(); }

struct HarfBuzzFont::State {
  const Api& api;
  hb_font_t* font;
};

std::unique_ptr<HarfBuzzFont> HarfBuzzFont::Open(const std::string& path, int index, int em) {
  const Api& api = rtl::Loaded<Api>();
  if (!api.Complete()) return nullptr;
  hb_blob_t* blob = api.hb_blob_create_from_file(path.c_str());
  hb_face_t* face = api.hb_face_create(blob, unsigned(index));
  api.hb_blob_destroy(blob);  // the face keeps its own reference
  hb_font_t* font = api.hb_font_create(face);
  // The font holds its own reference to the face, so the font is the one handle left to free.
  api.hb_face_destroy(face);
  // 26.6 fixed point at the pixel size, as FreeType measures.
  api.hb_font_set_scale(font, em * 64, em * 64);
  // Whole pixels here, unlike the scale: an em of 16 gives a scale of 1024 but a ppem of 16.
  api.hb_font_set_ppem(font, unsigned(em), unsigned(em));
  return std::unique_ptr<HarfBuzzFont>(
      new HarfBuzzFont(std::make_unique<State>(State{api, font})));
}

HarfBuzzFont::HarfBuzzFont(std::unique_ptr<State> state) : state_(std::move(state)) {}

HarfBuzzFont::~HarfBuzzFont() { state_->api.hb_font_destroy(state_->font); }

std::vector<ShapedGlyph> HarfBuzzFont::Shape(std::u32string_view text, std::size_t begin,
                                             std::size_t end, bool right_to_left) const {
  const Api& api = state_->api;
  std::vector<ShapedGlyph> glyphs;
  hb_buffer_t* buffer = api.hb_buffer_create();
  // The whole text goes in with the range marked, so letters next to the range still influence
  // joining. Cluster values therefore count from the start of `text`, not from `begin`.
  api.hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                          int(text.size()), unsigned(begin), int(end - begin));
  api.hb_buffer_set_direction(buffer, right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Fills in only what is unset, such as the script; the direction set above stays.
  api.hb_buffer_guess_segment_properties(buffer);
  api.hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  api.hb_shape(state_->font, buffer, nullptr, 0);
  // When the buffer ran out of memory the result is empty, and the buffer is still destroyed
  // below.
  if (api.hb_buffer_allocation_successful(buffer)) {
    unsigned count = 0;
    const hb_glyph_info_t* infos = api.hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = api.hb_buffer_get_glyph_positions(buffer, &count);
    glyphs.reserve(count);
    // Rounds halves away from zero: 480 / 64 = 7.5 becomes 8. Each value is rounded by itself, so
    // summed advances can differ from the exact width.
    const auto pixels = [](hb_position_t value) { return int(std::lround(value / 64.0)); };
    for (unsigned i = 0; i < count; ++i)
      glyphs.push_back({infos[i].codepoint, infos[i].cluster, pixels(positions[i].x_advance),
                        pixels(positions[i].x_offset), pixels(positions[i].y_offset)});
  }
  api.hb_buffer_destroy(buffer);
  return glyphs;
}

}  // namespace backend::fonts
