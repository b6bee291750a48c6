# The text routine over the font backend, as its own library so it builds and
# is tested apart from the rest of the class library.
add_library(tolven_text STATIC ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/text_runs.cpp)
target_link_libraries(tolven_text PUBLIC tolven_fonts tolven_rtl PRIVATE tolven_script)
