#pragma once
// How many device pixels each way a logical pixel takes on this desktop,
// from the settings the desktop's toolkits read:
// - GDK_SCALE, when it is a whole number from 1 to kLargestScale (GTK takes
//   no fraction there: a GDK_SCALE of 1.5 is ignored);
// - else the X resource Xft.dpi (from the root window's RESOURCE_MANAGER
//   text) over 96, to the nearest 1/120: 144 gives 1.5, 120 gives 1.25;
// - else 1.
// A result below 1.25 gives 1. The result is capped so the screen keeps at
// least 640 x 480 logical pixels, the smallest screen the program's windows
// were laid out for, so every one of them fits: a whole scale to the largest
// whole one that fits, a fraction to the largest step that fits.
#include <optional>
#include <string_view>

#include "platform/backend/geometry.h"
#include "platform/backend/scale_factor.h"

namespace backend {

inline constexpr int kLargestScale = 16;

ScaleFactor ChooseDeviceScale(std::optional<std::string_view> gdk_scale,
                              std::string_view resources, Size screen);

}  // namespace backend
