# The layering check on a small tree (fixture/) under the real rules: it
# must fail, naming each include and namespace that goes against them and
# none of those that keep to them.
#   cmake -DCHECKER=... -DRULES=... -DFIXTURE=... -P check_fixture.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DRULES=${RULES} -P ${CHECKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that goes against the layering:\n${output}")
endif()
set(expected
  # A backend includes the class library above it,
  "platform/backend/x11/window.cpp: includes platform/vcl/forms/form.h"
  # one backend another,
  "platform/backend/headless/screen.cpp: includes platform/backend/x11/atoms.h"
  # the class library FreeType, which the fonts keep to themselves,
  "platform/vcl/graphics/glyphs.cpp: includes <ft2build.h>"
  # the text routine the forms above it,
  "platform/vcl/text/layout.cpp: includes platform/vcl/forms/form.h"
  # the bridge module the class library,
  "platform/a11y/atk/module.cpp: includes platform/vcl/controls/control.h"
  # the program the X11 backend past the one interface,
  "app/quote_window.cpp: includes platform/backend/x11/x11_backend.h"
  # and the class library names of the system calls' layer.
  "platform/vcl/windows.cpp: opens namespace win")
foreach(fault IN LISTS expected)
  string(FIND "${output}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${fault}\":\n${output}")
  endif()
endforeach()
list(LENGTH expected count)
string(FIND "${output}" " ${count} faults against the layering" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check reported other faults than the ${count} expected:\n${output}")
endif()
