/*
 * Recognises a starting window manager from either of two root window events, and sends the
 * activation request through SendToWindowManager.
 */
#include "platform/backend/x11/manager_arrival.h"

#include "platform/backend/x11/manager_messages.h"

namespace backend::x11 {

bool ArrivalOfManager(const XEvent& e, const Atoms& atoms) {
  if (e.type == ClientMessage)
    return e.xclient.message_type == atoms[kManager] &&
           static_cast<Atom>(e.xclient.data.l[1]) == atoms[kWmS0];
  // Deleting the property also raises PropertyNotify; the state check keeps a departing manager
  // from counting as an arrival.
  return e.type == PropertyNotify && e.xproperty.atom == atoms[kNetSupportingWmCheck] &&
         e.xproperty.state == PropertyNewValue;
}

void AskToActivate(Display* display, const Atoms& atoms, Window window) {
  SendToWindowManager(display, window, atoms[kNetActiveWindow],
                      {kSourceApplication, CurrentTime, 0, 0, 0});
}

}  // namespace backend::x11
