# Wayland protocols' client code, generated from their descriptions at build
# time by wayland-scanner. The Wayland libraries and xkbcommon are always
# linked shared: Debian ships no archives of them.
enable_language(C)  # the generated code
find_package(PkgConfig REQUIRED)
pkg_check_modules(tolven_wayland REQUIRED wayland-client wayland-cursor xkbcommon)
pkg_get_variable(TOLVEN_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
pkg_get_variable(TOLVEN_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT TOLVEN_WAYLAND_PROTOCOLS OR NOT TOLVEN_WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols and wayland-scanner (libwayland-bin) are needed")
endif()

# tolven_wayland_protocols(TARGET XML...): a library of the protocols' code,
# whose users include "<name>.h" for each.
function(tolven_wayland_protocols target)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(MAKE_DIRECTORY ${generated})
  set(sources)
  foreach(xml IN LISTS ARGN)
    cmake_path(GET xml STEM name)
    add_custom_command(
      OUTPUT ${generated}/${name}.h ${generated}/${name}.c
      COMMAND ${TOLVEN_WAYLAND_SCANNER} client-header ${xml} ${generated}/${name}.h
      COMMAND ${TOLVEN_WAYLAND_SCANNER} private-code ${xml} ${generated}/${name}.c
      DEPENDS ${xml}
      VERBATIM)
    list(APPEND sources ${generated}/${name}.c ${generated}/${name}.h)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_compile_options(${target} PRIVATE -w)  # generated C, not ours to warn about
  target_include_directories(${target} SYSTEM PUBLIC ${generated} ${tolven_wayland_INCLUDE_DIRS})
  target_link_libraries(${target} PUBLIC ${tolven_wayland_LINK_LIBRARIES})
endfunction()
