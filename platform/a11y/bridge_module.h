#pragma once
// The bridge module, loaded only when assistive technology listens, so that
// the program needs neither ATK nor GLib nor D-Bus at any other time. It lies
// beside the program (a copied install, the build) or, installed, in the
// library folder's tolvenar/ (lib/x86_64-linux-gnu/tolvenar/ beside the
// program's bin/ on Debian).
#include <string>

#include "platform/a11y/accessible.h"

namespace a11y {

// The bridge for `root` on the accessibility bus at `bus_address`; nullptr
// when the module is missing or the bridge could not start. The module stays
// loaded to the end of the run (the types it gave GLib cannot be unloaded).
Bridge* LoadBridge(Node& root, const std::string& bus_address);

}  // namespace a11y
