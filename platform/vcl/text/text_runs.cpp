#include "platform/vcl/text/text_runs.h"

#include <algorithm>
#include <string>

#include "platform/backend/text/bidi.h"
#include "platform/rtl/graphemes.h"
#include "platform/rtl/unicode_facts.h"

namespace vcl::text {
namespace {

using backend::fonts::Font;

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

constexpr char32_t kTextSelector = 0xFE0E, kEmojiSelector = 0xFE0F;

// Characters emoji by default are so unless the text selector follows;
// other symbols only with the emoji selector (U+2764 U+FE0F, a red heart).
bool IsEmoji(const std::vector<Cell>& cells, std::size_t i, std::size_t end) {
  const char32_t next = i + 1 < end ? cells[i + 1].code : 0;
  if (next == kEmojiSelector) return true;
  return rtl::HasEmojiPresentation(cells[i].code) && next != kTextSelector;
}

// A mark, joiner or selector stays in the font of the character it belongs
// to; so does a character never drawn (a direction mark, a zero-width
// space), which thus neither splits a run nor picks a face that draws it.
bool KeepsFontBefore(const std::vector<Cell>& cells, std::size_t i, std::size_t begin) {
  const char32_t code = cells[i].code;
  return i > begin && (rtl::IsClusterExtender(code) || rtl::IsDefaultIgnorable(code) ||
                       cells[i - 1].code == kZeroWidthJoiner);
}

// Whether `font` draws every character of cells [begin, end) with a glyph
// of its own (a mark it lacks may still compose with its letter into one it
// has: "e" and the combining acute into "é"); what the shaper hides, such
// as joiners and selectors, needs none.
bool DrawsWhole(const Font& font, const std::vector<Cell>& cells, std::size_t begin,
                std::size_t end) {
  bool covered = true;
  for (std::size_t i = begin; i < end && covered; ++i) covered = font.Covers(cells[i].code);
  if (covered) return true;
  std::u32string cluster;
  for (std::size_t i = begin; i < end; ++i) cluster.push_back(cells[i].code);
  const std::vector<backend::fonts::ShapedGlyph> glyphs =
      font.Shape(cluster, 0, cluster.size(), false);
  return !glyphs.empty() && std::none_of(glyphs.begin(), glyphs.end(), [](const auto& glyph) {
    return glyph.index == 0;
  });
}

// The font of each cell: the font asked for where it has the character,
// else the fallback fontconfig ranks first for it (an emoji looks for a
// colour face even where the font asked for has an outline of it), but for
// KeepsFontBefore: those stay in the font of the character before, unless
// that font cannot draw a mark of the cluster: then the whole cluster takes
// the first face that draws all of it among the fallbacks for its marks
// (each looked up with its letter). What no font has is left to the font
// asked for, which draws its box.
std::vector<const Font*> FontsOf(const Font& font, const std::vector<Cell>& cells,
                                 std::size_t begin, std::size_t end) {
  const auto seeks_fallback = [&](std::size_t i) {
    const char32_t code = cells[i].code;
    if (IsControl(code) || rtl::IsDefaultIgnorable(code)) return false;
    if (KeepsFontBefore(cells, i, begin)) return false;
    return !font.Covers(code) || IsEmoji(cells, i, end);
  };
  // A mark the font lacks is looked up with the letter it sits on.
  const auto seeks_with_letter = [&](std::size_t i) {
    const char32_t code = cells[i].code;
    return KeepsFontBefore(cells, i, begin) && !rtl::IsDefaultIgnorable(code) && !font.Covers(code);
  };
  std::vector<char32_t> base_of(end - begin, 0);
  for (std::size_t i = begin + 1; i < end; ++i)
    if (KeepsFontBefore(cells, i, begin))
      base_of[i - begin] = base_of[i - 1 - begin] ? base_of[i - 1 - begin] : cells[i - 1].code;
  const auto key = [&](std::size_t i) {
    return backend::fonts::FallbackKey{cells[i].code, IsEmoji(cells, i, end), base_of[i - begin]};
  };
  std::vector<backend::fonts::FallbackKey> missing;
  for (std::size_t i = begin; i < end; ++i)
    if (seeks_fallback(i) || seeks_with_letter(i)) missing.push_back(key(i));
  if (!missing.empty()) font.PrepareFallbacks(missing);
  std::vector<const Font*> fonts(end - begin, &font);
  for (std::size_t i = begin; i < end;) {
    if (seeks_fallback(i)) {
      if (const Font* fallback = font.FallbackFor(key(i))) fonts[i - begin] = fallback;
    }
    std::size_t next = i + 1;
    while (next < end && KeepsFontBefore(cells, next, begin)) ++next;
    const Font* chosen = fonts[i - begin];
    if (next > i + 1 && !DrawsWhole(*chosen, cells, i, next)) {
      for (std::size_t k = i; k < next; ++k) {
        if (k == i ? !seeks_fallback(k) : !seeks_with_letter(k)) continue;  // none prepared
        const Font* candidate = font.FallbackFor(key(k));
        if (candidate && candidate != chosen && DrawsWhole(*candidate, cells, i, next)) {
          chosen = candidate;
          break;
        }
      }
    }
    std::fill(fonts.begin() + long(i - begin), fonts.begin() + long(next - begin), chosen);
    i = next;
  }
  return fonts;
}

// Character by character: one glyph per cell, right to left in reverse; a
// character never drawn has none (HarfBuzz hides it in shaped runs).
void PlaceEach(const Font& font, const std::vector<Cell>& cells, Run& run) {
  for (std::size_t i = run.begin; i < run.end; ++i) {
    if (rtl::IsDefaultIgnorable(cells[i].code)) continue;
    const std::uint32_t index = font.GlyphIndex(cells[i].code);
    run.glyphs.push_back({&font, index, i, font.GlyphAdvance(index), 0, 0});
  }
  if (run.level % 2 != 0) std::reverse(run.glyphs.begin(), run.glyphs.end());
}

void Shape(const Font& font, const std::vector<Cell>& cells, const std::u32string& paragraph,
           std::size_t begin, Run& run) {
  const bool right_to_left = run.level % 2 != 0;
  bool shaped = right_to_left;
  for (std::size_t i = run.begin; i < run.end && !shaped; ++i)
    shaped = rtl::NeedsShaping(cells[i].code);
  if (shaped) {
    for (const backend::fonts::ShapedGlyph& glyph :
         font.Shape(paragraph, run.begin - begin, run.end - begin, right_to_left))
      run.glyphs.push_back({&font, glyph.index, begin + glyph.cluster, glyph.advance,
                            glyph.x_offset, glyph.y_offset});
    if (!run.glyphs.empty()) return;
  }
  PlaceEach(font, cells, run);
}

// A cluster is underlined when the "&" marked any of its characters.
void MarkClusters(const std::vector<Cell>& cells, const Run& run, Runs& runs) {
  std::vector<std::size_t> starts;
  for (const Glyph& glyph : run.glyphs) starts.push_back(glyph.cluster);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  for (std::size_t n = 0; n < starts.size(); ++n) {
    const std::size_t next = n + 1 < starts.size() ? starts[n + 1] : run.end;
    bool marked = false;
    for (std::size_t i = starts[n]; i < next; ++i) marked = marked || cells[i].marked;
    runs.underlined[starts[n]] = marked;
  }
}

}  // namespace

Libraries LibrariesFor(std::u32string_view codes) {
  const bool bidi = backend::text::HasRightToLeft(codes);
  return {bidi || std::any_of(codes.begin(), codes.end(), rtl::NeedsShaping), bidi};
}

void AddParagraph(const Font& font, const std::vector<Cell>& cells, std::size_t begin,
                  std::size_t end, bool expand_tabs, Runs& runs) {
  if (begin == end) return;
  std::u32string paragraph;
  paragraph.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) paragraph.push_back(cells[i].code);
  const std::vector<std::uint8_t> levels = backend::text::HasRightToLeft(paragraph)
                                               ? backend::text::EmbeddingLevels(paragraph)
                                               : std::vector<std::uint8_t>(paragraph.size(), 0);
  const std::vector<const Font*> fonts = FontsOf(font, cells, begin, end);
  const auto is_tab = [&](std::size_t i) { return expand_tabs && cells[i].code == U'\t'; };
  for (std::size_t start = begin; start < end;) {
    std::size_t stop = start + 1;
    while (stop < end && levels[stop - begin] == levels[start - begin] &&
           fonts[stop - begin] == fonts[start - begin] && is_tab(stop) == is_tab(start))
      ++stop;
    Run run{start, stop, levels[start - begin], is_tab(start), {}};
    if (!run.tabs) {
      Shape(*fonts[start - begin], cells, paragraph, begin, run);
      for (const Glyph& glyph : run.glyphs) runs.advances[glyph.cluster] += glyph.advance;
      MarkClusters(cells, run, runs);
    }
    runs.runs.push_back(std::move(run));
    start = stop;
  }
}

}  // namespace vcl::text
