# Every file includes headers by their path from the top
# ("platform/vcl/forms/form.h"), but there is no include path to the top:
# each target publishes its own headers in a folder of its own in the build
# tree (build/include/TARGET/...), made of links to the sources, and only to
# the targets that link it. A file can therefore include only what its
# target depends on, and the layering (tests/layering) is what the link
# dependencies say.
set(TOLVEN_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# tolven_headers(TARGET [FOLDERS folder...] [FILES header...] [EXCEPT header...]):
# publishes every header directly in each FOLDER and each header in FILES
# (all relative to the current source folder), but those in EXCEPT, which
# another target publishes, as TARGET's. A library publishes
# them to whatever links it, an executable or module to its own sources.
function(tolven_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;FILES;EXCEPT")
  set(headers)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  foreach(header IN LISTS arg_FILES)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND headers ${header})
  endforeach()
  foreach(header IN LISTS arg_EXCEPT)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(REMOVE_ITEM headers ${header})
  endforeach()
  set(root ${TOLVEN_INCLUDE_ROOT}/${target})
  # Made afresh, so that a header moved or deleted is gone from it too.
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS headers)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path)
    cmake_path(GET path PARENT_PATH folder)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(CREATE_LINK ${header} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY)$")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
