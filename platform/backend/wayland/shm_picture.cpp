/*
 * Copies a picture into an anonymous memory file and wraps it in a wl_buffer for the compositor to
 * read. Make notes the buffer in held_, OnRelease takes it out and destroys it, and the destructor
 * destroys what is left. The listener keeps the owner's address, so the owner must outlive event
 * dispatching.
 */
#include "platform/backend/wayland/shm_picture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace backend::wayland {

PictureBuffers::~PictureBuffers() {
  for (wl_buffer* buffer : held_) wl_buffer_destroy(buffer);
}

void PictureBuffers::OnRelease(void* buffers, wl_buffer* buffer) {
  // Taken out of held_ first, so that the destructor cannot destroy the buffer a second time.
  static_cast<PictureBuffers*>(buffers)->held_.erase(buffer);
  wl_buffer_destroy(buffer);
}

wl_buffer* PictureBuffers::Make(wl_shm* shm, const PixelView& picture) {
  static const wl_buffer_listener kListener = {OnRelease};
  // Rows are packed at four bytes a pixel: 100 by 50 gives rows of 400 bytes and 20,000 in all.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  const std::size_t bytes = row * static_cast<std::size_t>(picture.height);
  if (bytes == 0) return nullptr;
  const int fd = memfd_create("tolven-picture", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  wl_buffer* buffer = nullptr;
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory != MAP_FAILED) {
    // 0xAARRGGBB in native byte order is what both formats are.
    auto* to = static_cast<std::uint8_t*>(memory);
    // The source stride counts pixels while `row` counts bytes; copying row by row drops any
    // padding between source rows.
    for (int y = 0; y < picture.height; ++y)
      std::memcpy(to + row * static_cast<std::size_t>(y),
                  picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride, row);
    munmap(memory, bytes);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    buffer = wl_shm_pool_create_buffer(
        pool, 0, picture.width, picture.height, static_cast<std::int32_t>(row),
        picture.alpha ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    if (buffer) {
      wl_buffer_add_listener(buffer, &kListener, this);
      held_.insert(buffer);
    }
  }
  // Reached on success and failure alike. libwayland sends a duplicate of the descriptor, so the
  // pool does not need this one.
  close(fd);
  return buffer;
}

}  // namespace backend::wayland
