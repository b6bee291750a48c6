#pragma once
// Which font file serves a family name, asked of fontconfig.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/fonts/font.h"

namespace backend::fonts {

// How a face's glyphs are rasterised, as fontconfig settled it for the face.
// The defaults are the program's own: hinted fully, anti-aliased.
struct Rasterising {
  bool antialias = true;
  bool hinting = true;
  bool autohint = false;
  int hint_style = 3;  // fontconfig's 0 (none) to 3 (full)
  bool operator==(const Rasterising&) const = default;
};

struct FaceFile {
  std::string path;
  int index = 0;          // face within the file
  bool embolden = false;  // bold asked for, but only a regular face exists
  Rasterising rasterising;
};

// The system's font configuration, loaded for as long as this lives. At most
// one at a time, and no match may run after it has gone.
class FontConfiguration {
 public:
  FontConfiguration();
  ~FontConfiguration();
  FontConfiguration(const FontConfiguration&) = delete;
  FontConfiguration& operator=(const FontConfiguration&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  bool loaded_;
};

// The best installed face for the family. Windows family names are served by
// metric-compatible faces; a family the system lacks falls back to a sans face.
// `preferences` fill in what the configuration leaves unsaid, as Xft does.
std::optional<FaceFile> MatchFace(std::string_view family, bool bold, bool italic,
                                  const RenderingPreferences& preferences);

// For each of `keys`, the face that fontconfig's fallback order (every font
// sorted by how many of the characters it has, then by the family asked
// for) offers first among those that have it (and the key's `with`), a
// colour face first for an emoji; nullopt where no font has it.
std::vector<std::optional<FaceFile>> FallbackFaces(std::string_view family, bool bold,
                                                   bool italic,
                                                   const std::vector<FallbackKey>& keys,
                                                   const RenderingPreferences& preferences);

}  // namespace backend::fonts
