#pragma once
// The desktop's font rendering settings, as it publishes them for Xft in the
// X server's resource database (Xft.antialias, Xft.hinting, Xft.hintstyle,
// Xft.autohint): reading them costs one property already fetched on connect.
#include <X11/Xlib.h>

#include <string_view>

#include "platform/backend/fonts/font.h"

namespace backend::x11 {

// From the text of a resource database ("name:\tvalue" lines).
fonts::RenderingPreferences ParseXftResources(std::string_view resources);

fonts::RenderingPreferences XftPreferences(Display* display);

}  // namespace backend::x11
