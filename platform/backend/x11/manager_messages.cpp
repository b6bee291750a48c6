/*
 * Wraps five longs in a client message about a window and sends it to the root.
 */
#include "platform/backend/x11/manager_messages.h"

namespace backend::x11 {

void SendToWindowManager(Display* display, Window window, Atom message,
                         const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = message;
  // Format 32 means the data travels as longs, the member filled below.
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace backend::x11
