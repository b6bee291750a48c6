// The process-wide font cache behind FindFont: one FreeType library, one
// fontconfig match per family and style, one sized face per request.
#include <cstdio>
#include <future>
#include <map>
#include <optional>
#include <tuple>

#include "platform/backend/fonts/face_match.h"
#include "platform/backend/fonts/font.h"
#include "platform/backend/fonts/font_face.h"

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
  // runs on its own thread while the program connects to the display and
  // reads its data; the first font waits for it.
  Registry()
      : loading_(std::async(std::launch::async,
                            [] { return std::make_unique<FontConfiguration>(); })),
        library_(StartFreeType()) {}

  const Font* Find(const FontRequest& request) {
    const auto key = std::make_tuple(request.family, request.height, request.bold, request.italic);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.get();
    return fonts_.emplace(key, Open(request)).first->second.get();
  }

 private:
  // A request that cannot be served is remembered as nullptr, so it is not
  // retried on every paint.
  std::unique_ptr<Font> Open(const FontRequest& request) {
    if (!library_) return Missing(request, "the font library (FreeType) did not start");
    if (!Configuration().Loaded())
      return Missing(request, "the font configuration (fontconfig) did not load");
    const std::optional<FaceFile>& file = Match(request);
    if (!file) return Missing(request, "no font is installed, not even a sans-serif one");
    std::unique_ptr<Font::Face> face = OpenFace(library_.get(), *file, request.height);
    if (!face) return Missing(request, ("the font file \"" + file->path + "\" does not open").c_str());
    return std::make_unique<Font>(std::move(face));
  }

  // The window still shows and closes as always, without its text; the user
  // is told why once, on stderr.
  std::unique_ptr<Font> Missing(const FontRequest& request, const char* why) {
    if (!told_missing_)
      std::fprintf(stderr, "tolven: text in \"%s\" is not shown: %s\n", request.family.c_str(), why);
    told_missing_ = true;
    return nullptr;
  }

  const std::optional<FaceFile>& Match(const FontRequest& request) {
    const auto key = std::make_tuple(request.family, request.bold, request.italic);
    if (auto found = matches_.find(key); found != matches_.end()) return found->second;
    return matches_.emplace(key, MatchFace(request.family, request.bold, request.italic))
        .first->second;
  }

  const FontConfiguration& Configuration() {
    if (!configuration_) configuration_ = loading_.get();
    return *configuration_;
  }

  bool told_missing_ = false;
  std::future<std::unique_ptr<FontConfiguration>> loading_;
  std::unique_ptr<FontConfiguration> configuration_;
  LibraryPtr library_;
  std::map<std::tuple<std::string, bool, bool>, std::optional<FaceFile>> matches_;
  // Declared last: its faces are released before the library.
  std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<Font>> fonts_;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void PrepareFonts() { TheRegistry(); }

const Font* FindFont(const FontRequest& request) { return TheRegistry().Find(request); }

}  // namespace backend::fonts
