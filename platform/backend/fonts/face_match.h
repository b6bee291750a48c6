#pragma once
// Which font file serves a family name, asked of fontconfig.
#include <optional>
#include <string>
#include <string_view>

namespace backend::fonts {

struct FaceFile {
  std::string path;
  int index = 0;          // face within the file
  bool embolden = false;  // bold asked for, but only a regular face exists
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
std::optional<FaceFile> MatchFace(std::string_view family, bool bold, bool italic);

}  // namespace backend::fonts
