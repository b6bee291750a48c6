#pragma once
// Screen fonts for the canvas: a family name resolved through the system's
// font configuration, glyphs rasterised once and kept for the whole process.
// Used from the UI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/scale_factor.h"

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
// lie inside the pixels. Positions and the clip are logical pixels, each
// `scale` device pixels each way (a whole number or a fraction): text is
// measured at the font's own size and its glyphs rasterised at `scale` times
// that size, so a dense screen shows the same lines, crisp.
struct GlyphSurface {
  std::uint32_t* pixels = nullptr;
  int stride = 0;
  int clip_left = 0;
  int clip_top = 0;
  int clip_right = 0;
  int clip_bottom = 0;
  ScaleFactor scale = 1;
};

// How glyphs are rasterised, as the desktop's Xft resources state it; what
// is left unset keeps the program's own choice (hinted, anti-aliased), and a
// rule of the user's font configuration for a face wins over both.
struct RenderingPreferences {
  enum class HintStyle { kUnset, kNone, kSlight, kMedium, kFull };
  std::optional<bool> antialias;
  std::optional<bool> hinting;
  std::optional<bool> autohint;
  HintStyle hint_style = HintStyle::kUnset;
};

// One glyph of a shaped run, in visual order: `cluster` is the index, in the
// text given to Shape, of the first character it stands for.
struct ShapedGlyph {
  std::uint32_t index = 0;
  std::size_t cluster = 0;
  int advance = 0;
  int x_offset = 0;
  int y_offset = 0;  // upwards
};

// The rows a glyph's ink takes above and below the baseline, at the font's
// own size.
struct GlyphInk {
  int above = 0;
  int below = 0;
};

// A character a font lacks, as the text asks for it: `emoji` when it is to
// be shown as an emoji (a pictograph, or a symbol with the emoji selector),
// which a colour face serves first; `with` (when not 0) the letter a mark
// sits on, which the face must have too, so that the two are drawn as one.
struct FallbackKey {
  char32_t code = 0;
  bool emoji = false;
  char32_t with = 0;
  bool operator==(const FallbackKey&) const = default;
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

  // The same by glyph index, for shaped text; a colour glyph (emoji) is drawn
  // in its own colours, scaled to the line height of the font it stands in.
  bool Covers(char32_t code) const;
  std::uint32_t GlyphIndex(char32_t code) const;
  int GlyphAdvance(std::uint32_t index) const;
  GlyphInk InkOf(std::uint32_t index) const;
  void DrawGlyph(const GlyphSurface& surface, int x, int baseline, std::uint32_t index,
                 std::uint32_t rgb) const;

  // Shapes text[begin, end), one direction and this font, with HarfBuzz;
  // the rest of `text` is context (Arabic joins across a run's ends). Empty
  // when HarfBuzz cannot be loaded: the caller lays the run out character by
  // character then.
  std::vector<ShapedGlyph> Shape(std::u32string_view text, std::size_t begin, std::size_t end,
                                 bool right_to_left) const;

  // The fonts that fontconfig ranks first for characters this font lacks
  // (sorted by their character sets), looked up in one go and kept for the
  // run of the program; FallbackFor then answers from that store.
  void PrepareFallbacks(const std::vector<FallbackKey>& keys) const;
  // The font that draws the character in this one's place, at its size;
  // nullptr when no installed font has it.
  const Font* FallbackFor(FallbackKey key) const;

 private:
  std::unique_ptr<Face> face_;
};

// Fills [left, right) x [top, bottom) in `rgb` inside the surface's clip: the
// solid bar of an underline.
void FillBar(const GlyphSurface& surface, int left, int top, int right, int bottom,
             std::uint32_t rgb);

// Sets how glyphs are rasterised; called once, before the first font.
void SetRenderingPreferences(const RenderingPreferences& preferences);

// Starts loading the system's font configuration and starting FreeType in
// the background, so that the first font is ready sooner. Optional: FindFont does it otherwise.
void PrepareFonts();

// Runs `work` (a first layout of text the program is about to show) on a
// thread of its own, so that the fonts, fallback fonts and text libraries it
// opens are ready by the first paint. Until it has finished, the font calls
// of every other thread wait for it, so no font is ever used by two threads
// at once. A second call first waits for the one before.
void PrepareInBackground(std::function<void()> work);

// Maps the shaping library (HarfBuzz) now, on the calling thread, rather
// than at the first run that needs it.
void LoadHarfBuzz();

// The font for a request, opened on first use and cached; nullptr when no
// usable face exists on this system.
const Font* FindFont(const FontRequest& request);

}  // namespace backend::fonts
