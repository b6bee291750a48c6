/*
 * Xlib calls the handler while it reads from the connection, so an error can surface well after
 * the request that caused it. The harmless ones are dropped first, then repeats.
 */
#include "platform/backend/x11/x_errors.h"

#include <X11/Xproto.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "platform/rtl/translation.h"

namespace backend::x11 {
namespace {

int ReportXError(Display* display, XErrorEvent* error) {
  if (IsHarmlessXError(*error)) return 0;
  static std::set<std::pair<int, int>> reported;  // error and request codes
  // The minor code is not part of the key: after a BadValue (2) on request 12, another on 12 stays
  // silent, while one on request 8 still prints.
  if (!reported.emplace(error->error_code, error->request_code).second) return 0;
  char what[160] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  const std::string number = std::to_string(error->request_code);
  char request[80] = "";
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request,
                        sizeof request);
  std::fprintf(stderr, "tolven: %s\n",
               rtl::Printf(rtl::Translated("the X server refused %s (%d.%d): %s"), request,
                           error->request_code, error->minor_code, what)
                   .c_str());
  return 0;
}

}  // namespace

bool IsHarmlessXError(const XErrorEvent& error) {
  switch (error.error_code) {
    case BadWindow:
    case BadDrawable:
      return true;
    // BadMatch has many causes, so only these three core requests excuse it; from any other it is
    // reported.
    case BadMatch:
      return error.request_code == X_SetInputFocus || error.request_code == X_ConfigureWindow ||
             error.request_code == X_GetImage;
    default:
      return false;
  }
}

void InstallXErrorHandler() { XSetErrorHandler(ReportXError); }

}  // namespace backend::x11
