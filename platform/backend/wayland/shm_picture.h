#pragma once
// A picture in shared memory the compositor reads: a wl_buffer that frees
// itself once the compositor has released it.
#include <wayland-client.h>

#include "platform/backend/backend.h"

namespace backend::wayland {

// A buffer holding `picture` (ARGB where it has alpha, else XRGB); nullptr
// when no shared memory could be had.
wl_buffer* MakePictureBuffer(wl_shm* shm, const PixelView& picture);

}  // namespace backend::wayland
