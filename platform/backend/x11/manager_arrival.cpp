#include "platform/backend/x11/manager_arrival.h"

namespace backend::x11 {

bool ArrivalOfManager(const XEvent& e, const Atoms& atoms) {
  if (e.type == ClientMessage)
    return e.xclient.message_type == atoms[kManager] &&
           static_cast<Atom>(e.xclient.data.l[1]) == atoms[kWmS0];
  return e.type == PropertyNotify && e.xproperty.atom == atoms[kNetSupportingWmCheck] &&
         e.xproperty.state == PropertyNewValue;
}

void AskToActivate(Display* display, const Atoms& atoms, Window window) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = atoms[kNetActiveWindow];
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // from an application
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

}  // namespace backend::x11
