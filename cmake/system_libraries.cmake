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
# The shared build maps fontconfig and FreeType itself, on the font thread
# (platform/backend/fonts/font_libraries.h), so it links only their headers.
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

# tolven_system_library(TARGET [MAPPED_BY_PROGRAM] MODULE...): the modules'
# headers and libraries. With MAPPED_BY_PROGRAM the shared build gets only
# the headers: the program maps the libraries itself (dlopen), and the static
# build is told that they are linked in (TOLVEN_<TARGET>_LINKED).
function(tolven_system_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "MAPPED_BY_PROGRAM" "" "")
  string(MAKE_C_IDENTIFIER "${target}" prefix)
  pkg_check_modules(${prefix} REQUIRED ${arg_UNPARSED_ARGUMENTS})
  if(NOT TOLVEN_STATIC_LIBS)
    target_include_directories(${target} INTERFACE ${${prefix}_INCLUDE_DIRS})
    if(arg_MAPPED_BY_PROGRAM)
      target_link_libraries(${target} INTERFACE ${CMAKE_DL_LIBS})
    else()
      target_link_libraries(${target} INTERFACE ${${prefix}_LINK_LIBRARIES})
    endif()
    return()
  endif()
  if(arg_MAPPED_BY_PROGRAM)
    string(TOUPPER "${target}" upper)
    target_compile_definitions(${target} INTERFACE ${upper}_LINKED)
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
      message(FATAL_ERROR "TOLVEN_STATIC_LIBS: no archive lib${name}.a (for ${arg_UNPARSED_ARGUMENTS})")
    endif()
    target_link_libraries(${target} INTERFACE ${TOLVEN_ARCHIVE_${name}})
  endforeach()
endfunction()

tolven_system_library(tolven_sys_x11 x11 xext xrandr)
tolven_system_library(tolven_sys_fonts MAPPED_BY_PROGRAM freetype2 fontconfig)
tolven_system_library(tolven_sys_png libpng)
