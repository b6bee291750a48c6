# The system libraries the program draws and writes pictures with, as three
# targets: tolven_sys_x11 (Xlib, XShape, RandR), tolven_sys_fonts (FreeType,
# fontconfig), tolven_sys_png (libpng), and for text in every script
# tolven_sys_harfbuzz (HarfBuzz's headers) and tolven_sys_text (FriBidi's
# and libunibreak's headers).
#
# They are shared libraries by default, as distributions want them: a
# security fix in one reaches the program without a rebuild. With
# -DTOLVEN_STATIC_LIBS=ON they are linked from their archives, with the
# libraries those need as `pkg-config --static` names them, and the program
# links the C++ runtime statically too (app/): that spares the dynamic loader
# resolving a dozen libraries at every start and leaves one file to copy.
option(TOLVEN_STATIC_LIBS "Link Xlib, FreeType, fontconfig and libpng from their archives" OFF)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Text for every script: HarfBuzz is loaded at run time, and only for a text
# that needs shaping (its headers alone are built against), since it brings
# a shared FreeType, GLib and Graphite along; libunibreak (line breaking) and
# FriBidi (bidirectional text) are loaded so too, for the first text in a
# script other than Latin, Greek or Cyrillic and the first right-to-left one
# (Debian builds no archive of libunibreak), and libthai (Thai words) for
# the first Thai text.
find_path(TOLVEN_HARFBUZZ_INCLUDE hb.h PATH_SUFFIXES harfbuzz REQUIRED)
find_path(TOLVEN_UNIBREAK_INCLUDE linebreak.h REQUIRED)
find_path(TOLVEN_FRIBIDI_INCLUDE fribidi.h PATH_SUFFIXES fribidi REQUIRED)
find_path(TOLVEN_THAI_INCLUDE thai/thbrk.h REQUIRED)
add_library(tolven_sys_harfbuzz INTERFACE)
target_include_directories(tolven_sys_harfbuzz INTERFACE ${TOLVEN_HARFBUZZ_INCLUDE})
target_link_libraries(tolven_sys_harfbuzz INTERFACE ${CMAKE_DL_LIBS})
add_library(tolven_sys_text INTERFACE)
target_include_directories(tolven_sys_text INTERFACE ${TOLVEN_UNIBREAK_INCLUDE}
                                                     ${TOLVEN_FRIBIDI_INCLUDE}
                                                     ${TOLVEN_THAI_INCLUDE})
target_link_libraries(tolven_sys_text INTERFACE ${CMAKE_DL_LIBS})

add_library(tolven_sys_x11 INTERFACE)
add_library(tolven_sys_fonts INTERFACE)
add_library(tolven_sys_png INTERFACE)
target_link_libraries(tolven_sys_fonts INTERFACE Threads::Threads)

# tolven_system_library(TARGET MODULE...): the modules' headers and libraries.
function(tolven_system_library target)
  string(MAKE_C_IDENTIFIER "${target}" prefix)
  pkg_check_modules(${prefix} REQUIRED ${ARGN})
  if(NOT TOLVEN_STATIC_LIBS)
    target_include_directories(${target} INTERFACE ${${prefix}_INCLUDE_DIRS})
    target_link_libraries(${target} INTERFACE ${${prefix}_LINK_LIBRARIES})
    return()
  endif()
  target_include_directories(${target} INTERFACE ${${prefix}_STATIC_INCLUDE_DIRS})
  # Each library from its archive; the C library's parts (m, pthread, dl,
  # rt) stay shared, as the C library itself does.
  foreach(name IN LISTS ${prefix}_STATIC_LIBRARIES)
    if(name MATCHES "^(m|pthread|dl|rt)$")
      target_link_libraries(${target} INTERFACE ${name})
      continue()
    endif()
    find_library(TOLVEN_ARCHIVE_${name} NAMES lib${name}.a
                 HINTS ${${prefix}_STATIC_LIBRARY_DIRS})
    if(NOT TOLVEN_ARCHIVE_${name})
      message(FATAL_ERROR "TOLVEN_STATIC_LIBS: no archive lib${name}.a (for ${ARGN})")
    endif()
    target_link_libraries(${target} INTERFACE ${TOLVEN_ARCHIVE_${name}})
  endforeach()
endfunction()

tolven_system_library(tolven_sys_x11 x11 xext xrandr)
tolven_system_library(tolven_sys_fonts freetype2 fontconfig)
tolven_system_library(tolven_sys_png libpng)
