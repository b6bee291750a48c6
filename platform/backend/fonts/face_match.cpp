#include "platform/backend/fonts/face_match.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <strings.h>

namespace backend::fonts {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Windows family names and the installed face asked for first in their place.
// The Liberation faces keep the advance widths of Arial, Times New Roman and
// Courier New, so text breaks and centres where it did on Windows. MS Sans
// Serif was a bitmap sans of Helvetica's build, its widths close to Arial's at
// dialog sizes: Liberation Sans keeps dialog labels near their designed width.
struct Alias {
  const char* windows;
  const char* stand_in;
};
constexpr std::array kAliases = {
    Alias{"Arial", "Liberation Sans"},
    Alias{"MS Sans Serif", "Liberation Sans"},
    Alias{"Helv", "Liberation Sans"},
    Alias{"Times New Roman", "Liberation Serif"},
    Alias{"MS Serif", "Liberation Serif"},
    Alias{"Tms Rmn", "Liberation Serif"},
    Alias{"Courier New", "Liberation Mono"},
    Alias{"Courier", "Liberation Mono"},
};

// An unknown family gets what Windows gives it, a plain sans face.
constexpr const char* kFallbacks[] = {"Liberation Sans", "sans-serif"};

const char* StandIn(std::string_view family) {
  for (const Alias& alias : kAliases) {
    const std::string_view name = alias.windows;
    if (name.size() == family.size() &&
        strncasecmp(name.data(), family.data(), name.size()) == 0)
      return alias.stand_in;
  }
  return nullptr;
}

void AddFamily(FcPattern* pattern, const char* family) {
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

// The system's whole font configuration takes most of a start to read: dozens
// of files of rules, none of which the program needs, since it names its
// stand-in faces itself. So it first tries a configuration of just the font
// folders and their caches; only when that finds no Liberation Sans does it
// load the whole configuration.
constexpr const char* kLeanConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

bool HasFamily(FcConfig* config, const char* family) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return false;
  AddFamily(pattern.get(), family);
  FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* found = FcFontList(config, pattern.get(), wanted);
  const bool any = found && found->nfont > 0;
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(wanted);
  return any;
}

bool LoadLeanConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  const bool usable =
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kLeanConfiguration),
                                     FcFalse) == FcTrue &&
      FcConfigBuildFonts(config) == FcTrue && HasFamily(config, "Liberation Sans") &&
      FcConfigSetCurrent(config) == FcTrue;
  FcConfigDestroy(config);  // the current configuration keeps its own reference
  return usable;
}

}  // namespace

FontConfiguration::FontConfiguration()
    : loaded_(LoadLeanConfiguration() || FcInit() == FcTrue) {}

FontConfiguration::~FontConfiguration() {
  if (loaded_) FcFini();
}

std::optional<FaceFile> MatchFace(std::string_view family, bool bold, bool italic) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  // Families are tried in the order added: the stand-in, the name as asked,
  // then the fallbacks.
  if (const char* stand_in = StandIn(family)) AddFamily(pattern.get(), stand_in);
  AddFamily(pattern.get(), std::string(family).c_str());
  for (const char* fallback : kFallbacks) AddFamily(pattern.get(), fallback);
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return std::nullopt;
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;

  FcChar8* path = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
  FaceFile face;
  face.path = reinterpret_cast<const char*>(path);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
  FcBool embolden = FcFalse;
  FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
  face.embolden = embolden == FcTrue;
  return face;
}

}  // namespace backend::fonts
