// The process-wide font cache behind FindFont: one FreeType library, one
// fontconfig match per family and style, one sized face per request, and the
// fallback faces found for the characters those lack.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/backend/fonts/face_match.h"
#include "platform/backend/fonts/font.h"
#include "platform/backend/fonts/font_face.h"
#include "platform/backend/fonts/set_up_deadline.h"
#include "platform/rtl/result.h"
#include "platform/rtl/translation.h"

namespace backend::fonts {
namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

LibraryPtr StartFreeType() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  return LibraryPtr(library);
}

class Registry {
 public:
  // Loading the font configuration is the slowest step of a start, so it
  // runs on its own thread, with FreeType's start, while the program
  // connects to the display and reads its data; the first font waits for it.
  Registry()
      : loading_(std::async(std::launch::async, [] {
          return Libraries{std::make_unique<FontConfiguration>(), StartFreeType()};
        })) {}

  void SetPreferences(const RenderingPreferences& preferences) { preferences_ = preferences; }

  // One fontconfig sort for all the characters not yet looked up.
  void PrepareFallbacks(const Font::Face& face, const std::vector<FallbackKey>& keys) {
    if (!Configuration().Loaded()) return;
    FallbackMap& known = fallbacks_[StyleOf(face.request)];
    std::vector<FallbackKey> missing;
    for (const FallbackKey& key : keys)
      if (!known.contains(key) && std::find(missing.begin(), missing.end(), key) == missing.end())
        missing.push_back(key);
    if (missing.empty()) return;
    const std::vector<std::optional<FaceFile>> files =
        FallbackFaces(face.request.family, face.request.bold, face.request.italic, missing,
                      preferences_);
    for (std::size_t i = 0; i < missing.size(); ++i) known.emplace(missing[i], files[i]);
  }

  const Font* Fallback(const Font::Face& face, FallbackKey key) {
    PrepareFallbacks(face, {key});
    const FallbackMap& known = fallbacks_[StyleOf(face.request)];
    const auto file = known.find(key);
    if (file == known.end() || !file->second) return nullptr;
    // Sized by the em of the font it stands in for, its lines as tall.
    const auto sized = std::make_tuple(file->second->path, file->second->index, face.em,
                                       face.metrics.height);
    if (auto found = fallback_fonts_.find(sized); found != fallback_fonts_.end())
      return found->second.get();
    FontRequest request = face.request;
    request.height = -face.em;
    std::unique_ptr<Font::Face> opened =
        OpenFace(library_.get(), *file->second, request, face.metrics.height);
    std::unique_ptr<Font> font = opened ? std::make_unique<Font>(std::move(opened)) : nullptr;
    return fallback_fonts_.emplace(sized, std::move(font)).first->second.get();
  }

  // See PrepareInBackground.
  void RunInBackground(std::function<void()> work) {
    AwaitBackground();
    background_ = std::async(std::launch::async, [work = std::move(work)] {
      in_background = true;
      work();
    });
  }

  void AwaitBackground() {
    if (!in_background && background_.valid()) background_.get();
  }

  const Font* Find(const FontRequest& request) {
    const auto key = std::make_tuple(request.family, request.height, request.bold, request.italic);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
    // A request that cannot be served is remembered as nullptr, so it is not
    // retried on every paint. The window still shows and closes as always,
    // without its text; the user is told why once, on stderr.
    rtl::Result<std::unique_ptr<Font>> opened = Open(request);
    if (!opened && !told_missing_) {
      std::fprintf(stderr, "tolven: %s\n",
                   rtl::Printf(rtl::Translated("text in \"%s\" is not shown: %s"),
                               request.family.c_str(), opened.error().text.c_str())
                       .c_str());
      told_missing_ = true;
    }
    return fonts_.emplace(key, opened ? std::move(*opened) : nullptr).first->second.get();
  }

 private:
  rtl::Result<std::unique_ptr<Font>> Open(const FontRequest& request) {
    const bool configured = Configuration().Loaded();
    using rtl::Translated;
    if (!library_) return rtl::Error{Translated("the font library (FreeType) did not start")};
    if (!configured)
      return rtl::Error{Translated("the font configuration (fontconfig) did not load")};
    const std::optional<FaceFile>& file = Match(request);
    if (!file) return rtl::Error{Translated("no font is installed, not even a sans-serif one")};
    std::unique_ptr<Font::Face> face = OpenFace(library_.get(), *file, request);
    if (!face)
      return rtl::Error{
          rtl::Printf(Translated("the font file \"%s\" does not open"), file->path.c_str())};
    return std::make_unique<Font>(std::move(face));
  }

  const std::optional<FaceFile>& Match(const FontRequest& request) {
    const Style key = StyleOf(request);
    if (auto found = matches_.find(key); found != matches_.end()) return found->second;
    return matches_
        .emplace(key, MatchFace(request.family, request.bold, request.italic, preferences_))
        .first->second;
  }

  using Style = std::tuple<std::string, bool, bool>;
  struct KeyHash {
    std::size_t operator()(const FallbackKey& key) const {
      return (std::hash<char32_t>()(key.code) * 31 + key.with) * 2 + key.emoji;
    }
  };
  using FallbackMap = std::unordered_map<FallbackKey, std::optional<FaceFile>, KeyHash>;
  static Style StyleOf(const FontRequest& request) {
    return {request.family, request.bold, request.italic};
  }

  const FontConfiguration& Configuration() {
    if (loading_.valid()) {
      deadline_.Await(loading_);
      Libraries loaded = loading_.get();
      configuration_ = std::move(loaded.configuration);
      library_ = std::move(loaded.freetype);
    }
    return *configuration_;
  }

  struct Libraries {
    std::unique_ptr<FontConfiguration> configuration;
    LibraryPtr freetype;
  };

  bool told_missing_ = false;
  SetUpDeadline deadline_;  // from before the loading starts
  std::future<Libraries> loading_;
  std::unique_ptr<FontConfiguration> configuration_;
  LibraryPtr library_;
  RenderingPreferences preferences_;
  std::map<Style, std::optional<FaceFile>> matches_;
  std::map<Style, FallbackMap> fallbacks_;
  // Declared last: their faces are released before the library.
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<Font>> fonts_;
  std::map<std::tuple<std::string, int, int, int>, std::unique_ptr<Font>> fallback_fonts_;
  // Last, so that a layout still running at the end is waited for before
  // the fonts it uses are released. Started and awaited by the program's
  // own thread alone.
  std::future<void> background_;
  static thread_local bool in_background;
};

thread_local bool Registry::in_background = false;

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The registry once no layout runs in the background on another thread.
Registry& ReadyRegistry() {
  Registry& registry = TheRegistry();
  registry.AwaitBackground();
  return registry;
}

}  // namespace

void PrepareFonts() { TheRegistry(); }

void PrepareInBackground(std::function<void()> work) {
  TheRegistry().RunInBackground(std::move(work));
}

void SetRenderingPreferences(const RenderingPreferences& preferences) {
  ReadyRegistry().SetPreferences(preferences);
}

void PrepareFallbackFonts(const Font::Face& face, const std::vector<FallbackKey>& keys) {
  ReadyRegistry().PrepareFallbacks(face, keys);
}

const Font* FallbackFont(const Font::Face& face, FallbackKey key) {
  return ReadyRegistry().Fallback(face, key);
}

const Font* FindFont(const FontRequest& request) { return ReadyRegistry().Find(request); }

}  // namespace backend::fonts
