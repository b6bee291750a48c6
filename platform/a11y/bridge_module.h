#pragma once
// The bridge module, loaded only when assistive technology listens, so that
// the program needs neither ATK nor GLib at any other time. It lies beside
// the program (a copied install, the build) or, installed, in the library
// folder's tolvenar/ (lib/x86_64-linux-gnu/tolvenar/ beside the program's
// bin/ on Debian). It stays loaded to the end of the run (the types it gave
// GLib cannot be unloaded).
#include "platform/a11y/accessible.h"

namespace a11y {

struct BridgeModule {
  ConnectBus connect;
  StartBridge start;
};

// The module, loaded on the first call; nullptr when it is missing or
// lacks its entry points.
const BridgeModule* LoadBridgeModule();

}  // namespace a11y
