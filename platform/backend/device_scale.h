#pragma once
// How many device pixels each way a logical pixel takes on this desktop,
// from the settings the desktop's toolkits read:
// - GDK_SCALE, when it is a whole number from 1 to kLargestScale;
// - else the X resource Xft.dpi (from the root window's RESOURCE_MANAGER
//   text) over 96, rounded to the nearest whole number, at least 1;
// - else 1.
// A fraction has no whole-pixel form: a GDK_SCALE of 1.5 is ignored, an
// Xft.dpi of 144 (1.5) gives 2 and one of 120 (1.25) gives 1. The result is
// capped so the screen keeps at least 640 x 480 logical pixels, the smallest
// screen the program's windows were laid out for, so every one of them fits.
#include <optional>
#include <string_view>

#include "platform/backend/geometry.h"

namespace backend {

inline constexpr int kLargestScale = 16;

int ChooseDeviceScale(std::optional<std::string_view> gdk_scale, std::string_view resources,
                      Size screen);

}  // namespace backend
