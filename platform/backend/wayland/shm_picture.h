#pragma once
// Pictures in shared memory the compositor reads: wl_buffers that free
// themselves once the compositor has released them; those it still holds
// when the display closes are freed with their owner.
#include <wayland-client.h>

#include <unordered_set>

#include "platform/backend/backend.h"

namespace backend::wayland {

class PictureBuffers {
 public:
  PictureBuffers() = default;
  PictureBuffers(const PictureBuffers&) = delete;
  PictureBuffers& operator=(const PictureBuffers&) = delete;
  ~PictureBuffers();

  // A buffer holding `picture` (ARGB where it has alpha, else XRGB); nullptr
  // when no shared memory could be had.
  wl_buffer* Make(wl_shm* shm, const PixelView& picture);

 private:
  static void OnRelease(void* buffers, wl_buffer* buffer);
  std::unordered_set<wl_buffer*> held_;  // attached, not yet released
};

}  // namespace backend::wayland
