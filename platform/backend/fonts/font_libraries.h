#pragma once
// The fontconfig and FreeType functions the font code calls, through one
// table. In the shared build the two libraries, and the five they bring
// (expat, zlib, libpng, Brotli), are mapped by the font thread when it
// starts, rather than by the dynamic loader before main: the mapping then
// runs beside the program's connection to the display instead of ahead of
// it. The static build has them linked in.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace backend::fonts {

#define TOLVEN_FONTCONFIG_FUNCTIONS(X)                                                        \
  X(FcInit) X(FcFini) X(FcConfigCreate) X(FcConfigDestroy) X(FcConfigParseAndLoadFromMemory) \
  X(FcConfigBuildFonts) X(FcConfigSetCurrent) X(FcConfigSubstitute) X(FcDefaultSubstitute)   \
  X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternDel) X(FcPatternAddString)               \
  X(FcPatternAddInteger) X(FcPatternAddBool) X(FcPatternAddCharSet) X(FcPatternGet)          \
  X(FcPatternGetString) X(FcPatternGetInteger) X(FcPatternGetBool) X(FcPatternGetCharSet)    \
  X(FcObjectSetBuild) X(FcObjectSetDestroy) X(FcFontList) X(FcFontMatch) X(FcFontSort)       \
  X(FcFontRenderPrepare) X(FcFontSetDestroy) X(FcCharSetCreate) X(FcCharSetDestroy)          \
  X(FcCharSetAddChar) X(FcCharSetHasChar)
#define TOLVEN_FREETYPE_FUNCTIONS(X)                                                          \
  X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Face) X(FT_Done_Face) X(FT_New_Size)      \
  X(FT_Activate_Size) X(FT_Set_Pixel_Sizes) X(FT_Set_Char_Size) X(FT_Select_Size)           \
  X(FT_Get_Char_Index) X(FT_Load_Glyph) X(FT_Render_Glyph) X(FT_GlyphSlot_Embolden)          \
  X(FT_Get_Sfnt_Table)

struct FontLibraries {
#define TOLVEN_FONT_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
  TOLVEN_FONTCONFIG_FUNCTIONS(TOLVEN_FONT_FUNCTION_POINTER)
  TOLVEN_FREETYPE_FUNCTIONS(TOLVEN_FONT_FUNCTION_POINTER)
#undef TOLVEN_FONT_FUNCTION_POINTER
  bool loaded = false;  // both libraries there, with every function
};

// Maps the libraries at the first call, from whichever thread makes it; the
// others wait for it. Without `loaded`, no font opens: the caller says so.
const FontLibraries& Sys();

}  // namespace backend::fonts
