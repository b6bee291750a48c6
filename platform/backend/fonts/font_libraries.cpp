/*
 * Fills one table of fontconfig and FreeType function pointers, from linked symbols or by looking
 * each name up in the two shared libraries, and hands that same table to each caller of Sys.
 */
#include "platform/backend/fonts/font_libraries.h"

#ifndef TOLVEN_SYS_FONTS_LINKED
#include "platform/backend/loaded_library.h"
#endif

namespace backend::fonts {
namespace {

FontLibraries Load() {
  FontLibraries sys;
#ifdef TOLVEN_SYS_FONTS_LINKED
#define TOLVEN_FONT_BIND(name) sys.name = &::name;
  TOLVEN_FONTCONFIG_FUNCTIONS(TOLVEN_FONT_BIND)
  TOLVEN_FREETYPE_FUNCTIONS(TOLVEN_FONT_BIND)
  sys.loaded = true;
#else
  const LoadedLibrary fontconfig("libfontconfig.so.1");
  const LoadedLibrary freetype("libfreetype.so.6");
  bool all = true;
// The lookup stands left of `&&`, so it still runs after an earlier miss.
#define TOLVEN_FONTCONFIG_BIND(name) all = fontconfig.Find(#name, sys.name) && all;
#define TOLVEN_FREETYPE_BIND(name) all = freetype.Find(#name, sys.name) && all;
  TOLVEN_FONTCONFIG_FUNCTIONS(TOLVEN_FONTCONFIG_BIND)
  TOLVEN_FREETYPE_FUNCTIONS(TOLVEN_FREETYPE_BIND)
  sys.loaded = all;
#endif
  return sys;
}

}  // namespace

const FontLibraries& Sys() {
  static const FontLibraries sys = Load();
  return sys;
}

}  // namespace backend::fonts
