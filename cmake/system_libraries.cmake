# The system libraries the program draws and writes pictures with, as three
# targets: tolven_sys_x11 (Xlib, XShape, RandR), tolven_sys_fonts (FreeType,
# fontconfig), tolven_sys_png (libpng), and for text in every script
# tolven_sys_harfbuzz (HarfBuzz's headers) and tolven_sys_text (FriBidi,
# libunibreak).
#
# They are linked from their archives by default: resolving a dozen shared
# libraries costs the dynamic loader about 1.6 ms, a fifth of the program's
# start-up, and the program stays one file that runs where it is copied. The
# program links the C++ runtime statically too (app/), which saves memory.
# Packagers who prefer shared libraries configure with -DTOLVEN_STATIC_LIBS=OFF.
option(TOLVEN_STATIC_LIBS "Link Xlib, FreeType, fontconfig and libpng from their archives" ON)

find_package(X11 REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(PNG REQUIRED)
find_package(Threads REQUIRED)

# Text for every script: HarfBuzz is loaded at run time, and only for a text
# that needs shaping (its headers alone are built against), since it brings
# a shared FreeType, GLib and Graphite along; libunibreak (line breaking) is
# loaded so too, for the first text in a script other than Latin, Greek or
# Cyrillic (Debian builds no archive of it); FriBidi (bidirectional text)
# links like the others.
find_path(TOLVEN_HARFBUZZ_INCLUDE hb.h PATH_SUFFIXES harfbuzz REQUIRED)
find_path(TOLVEN_FRIBIDI_INCLUDE fribidi.h PATH_SUFFIXES fribidi REQUIRED)
find_path(TOLVEN_UNIBREAK_INCLUDE linebreak.h REQUIRED)
add_library(tolven_sys_harfbuzz INTERFACE)
target_include_directories(tolven_sys_harfbuzz INTERFACE ${TOLVEN_HARFBUZZ_INCLUDE})
target_link_libraries(tolven_sys_harfbuzz INTERFACE ${CMAKE_DL_LIBS})
add_library(tolven_sys_text INTERFACE)
target_include_directories(tolven_sys_text INTERFACE ${TOLVEN_FRIBIDI_INCLUDE}
                                                     ${TOLVEN_UNIBREAK_INCLUDE})
target_link_libraries(tolven_sys_text INTERFACE ${CMAKE_DL_LIBS})

add_library(tolven_sys_x11 INTERFACE)
add_library(tolven_sys_fonts INTERFACE)
add_library(tolven_sys_png INTERFACE)
target_link_libraries(tolven_sys_fonts INTERFACE Threads::Threads)

if(NOT TOLVEN_STATIC_LIBS)
  target_link_libraries(tolven_sys_x11 INTERFACE X11::X11 X11::Xext X11::Xrandr)
  target_link_libraries(tolven_sys_fonts INTERFACE Freetype::Freetype Fontconfig::Fontconfig)
  target_link_libraries(tolven_sys_png INTERFACE PNG::PNG)
  find_library(TOLVEN_FRIBIDI NAMES fribidi REQUIRED)
  target_link_libraries(tolven_sys_text INTERFACE ${TOLVEN_FRIBIDI})
  return()
endif()

# The archives in link order: each one before those it needs, which shared
# libraries would have brought along by themselves.
function(tolven_link_archives target)
  foreach(name IN LISTS ARGN)
    find_library(TOLVEN_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
    target_link_libraries(${target} INTERFACE ${TOLVEN_ARCHIVE_${name}})
  endforeach()
endfunction()

target_include_directories(tolven_sys_x11 INTERFACE ${X11_INCLUDE_DIR})
target_include_directories(tolven_sys_fonts INTERFACE ${FREETYPE_INCLUDE_DIRS}
                                                      ${Fontconfig_INCLUDE_DIRS})
target_include_directories(tolven_sys_png INTERFACE ${PNG_INCLUDE_DIRS})
tolven_link_archives(tolven_sys_x11 Xrandr Xrender Xext X11 xcb Xau Xdmcp)
tolven_link_archives(tolven_sys_fonts fontconfig expat freetype png16 brotlidec brotlicommon z)
tolven_link_archives(tolven_sys_png png16 z)
tolven_link_archives(tolven_sys_text fribidi)
target_link_libraries(tolven_sys_png INTERFACE m)
