#include "platform/backend/fonts/face_match.h"

#include <array>
#include <memory>
#include <string>
#include <vector>
#include <strings.h>

#include <fontconfig/fontconfig.h>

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

// The family list as the configuration leaves it, with the stand-in put in
// front of the family asked for: the user's own aliases for it come first.
void PutStandIn(FcPattern* pattern, std::string_view family) {
  const char* stand_in = StandIn(family);
  if (!stand_in) return;
  std::vector<std::string> families;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    families.emplace_back(reinterpret_cast<const char*>(name));
  FcPatternDel(pattern, FC_FAMILY);
  bool placed = false;
  for (const std::string& each : families) {
    if (!placed && each.size() == family.size() &&
        strncasecmp(each.data(), family.data(), each.size()) == 0) {
      AddFamily(pattern, stand_in);
      placed = true;
    }
    AddFamily(pattern, each.c_str());
  }
  if (!placed) AddFamily(pattern, stand_in);
}

// Xft's way: the desktop's settings fill in only what the configuration's
// rules have not set.
void AddPreferences(FcPattern* pattern, const RenderingPreferences& preferences) {
  FcValue unused;
  const auto add_bool = [&](const char* object, const std::optional<bool>& value) {
    if (value && FcPatternGet(pattern, object, 0, &unused) != FcResultMatch)
      FcPatternAddBool(pattern, object, *value ? FcTrue : FcFalse);
  };
  add_bool(FC_ANTIALIAS, preferences.antialias);
  add_bool(FC_HINTING, preferences.hinting);
  add_bool(FC_AUTOHINT, preferences.autohint);
  using Style = RenderingPreferences::HintStyle;
  if (preferences.hint_style != Style::kUnset &&
      FcPatternGet(pattern, FC_HINT_STYLE, 0, &unused) != FcResultMatch) {
    const int style = preferences.hint_style == Style::kNone     ? FC_HINT_NONE
                      : preferences.hint_style == Style::kSlight ? FC_HINT_SLIGHT
                      : preferences.hint_style == Style::kMedium ? FC_HINT_MEDIUM
                                                                 : FC_HINT_FULL;
    FcPatternAddInteger(pattern, FC_HINT_STYLE, style);
  }
}

// Families are tried in the order the pattern holds them: the stand-in, the
// name as asked, then the fallbacks.
PatternPtr Request(std::string_view family, bool bold, bool italic,
                   const RenderingPreferences& preferences, const FcCharSet* codes = nullptr) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  AddFamily(pattern.get(), std::string(family).c_str());
  for (const char* fallback : kFallbacks) AddFamily(pattern.get(), fallback);
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (codes) {
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, codes);
  } else {
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  }
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return nullptr;
  PutStandIn(pattern.get(), family);
  AddPreferences(pattern.get(), preferences);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

bool BoolOf(FcPattern* pattern, const char* object, bool otherwise) {
  FcBool value = FcFalse;
  return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch
             ? value == FcTrue
             : otherwise;
}

std::optional<FaceFile> FaceOf(FcPattern* match) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
  FaceFile face;
  face.path = reinterpret_cast<const char*>(path);
  FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
  face.embolden = BoolOf(match, FC_EMBOLDEN, false);
  Rasterising& how = face.rasterising;
  how.antialias = BoolOf(match, FC_ANTIALIAS, how.antialias);
  how.hinting = BoolOf(match, FC_HINTING, how.hinting);
  how.autohint = BoolOf(match, FC_AUTOHINT, how.autohint);
  FcPatternGetInteger(match, FC_HINT_STYLE, 0, &how.hint_style);
  return face;
}

}  // namespace

// The system's configuration as fontconfig reads it by default (fonts.conf
// and the rules of conf.d it includes, then the user's), so that every rule
// a distribution or an administrator installs applies here as elsewhere.
FontConfiguration::FontConfiguration() : loaded_(FcInit() == FcTrue) {}

FontConfiguration::~FontConfiguration() {
  if (loaded_) FcFini();
}

std::optional<FaceFile> MatchFace(std::string_view family, bool bold, bool italic,
                                  const RenderingPreferences& preferences) {
  PatternPtr pattern = Request(family, bold, italic, preferences);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;
  return FaceOf(match.get());
}

std::vector<std::optional<FaceFile>> FallbackFaces(std::string_view family, bool bold,
                                                   bool italic,
                                                   const std::vector<FallbackKey>& keys,
                                                   const RenderingPreferences& preferences) {
  std::vector<std::optional<FaceFile>> faces(keys.size());
  FcCharSet* wanted = FcCharSetCreate();
  if (!wanted) return faces;
  for (const FallbackKey& key : keys) {
    FcCharSetAddChar(wanted, key.code);
    if (key.with != 0) FcCharSetAddChar(wanted, key.with);
  }
  PatternPtr pattern = Request(family, bold, italic, preferences, wanted);
  FcCharSetDestroy(wanted);  // the pattern holds its own copy
  if (!pattern) return faces;
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result);
  if (!sorted) return faces;
  std::vector<std::optional<FaceFile>> prepared(std::size_t(sorted->nfont));
  const auto has = [&](int n, char32_t code) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(sorted->fonts[n], FC_CHARSET, 0, &charset) ==
               FcResultMatch &&
           FcCharSetHasChar(charset, code);
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    int chosen = -1;
    for (int n = 0; n < sorted->nfont; ++n) {
      if (!has(n, keys[i].code) || (keys[i].with != 0 && !has(n, keys[i].with))) continue;
      if (chosen < 0) chosen = n;
      if (!keys[i].emoji || BoolOf(sorted->fonts[n], FC_COLOR, false)) {
        chosen = n;
        break;
      }
    }
    if (chosen < 0) continue;
    std::optional<FaceFile>& face = prepared[std::size_t(chosen)];
    if (!face) {
      PatternPtr ready(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[chosen]));
      if (ready) face = FaceOf(ready.get());
    }
    faces[i] = face;
  }
  FcFontSetDestroy(sorted);
  return faces;
}

}  // namespace backend::fonts
