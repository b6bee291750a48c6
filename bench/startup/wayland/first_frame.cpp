// Start-up as a Wayland compositor sees it: starts PROGRAM and prints, on
// one line, the milliseconds until the compositor's output first shows the
// quote window (a pixel of its red frame), whether it came natively or
// through XWayland, the CPU milliseconds the program used over its life
// (user and system), and that life in milliseconds. Nothing else on the
// output may be pure red.
//   first_frame PROGRAM [ARGUMENT...]
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wlr-screencopy-unstable-v1.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct State {
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* screencopy = nullptr;
  wl_buffer* buffer = nullptr;
  const std::uint32_t* pixels = nullptr;  // the buffer's, as the last copy left them
  std::size_t pixel_count = 0;
  bool with_damage = false;
  bool ready = false, failed = false;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto& s = *static_cast<State*>(data);
  const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
  if (is(wl_shm_interface))
    s.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (is(wl_output_interface) && !s.output)
    s.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
  else if (is(zwlr_screencopy_manager_v1_interface))
    s.screencopy = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 2));
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

wl_buffer* MakeBuffer(State& s, std::uint32_t format, std::uint32_t width,
                      std::uint32_t height, std::uint32_t stride) {
  const std::size_t size = std::size_t{stride} * height;
  const int fd = memfd_create("screen", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  void* memory = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return nullptr;
  s.pixels = static_cast<const std::uint32_t*>(memory);
  s.pixel_count = size / 4;
  wl_shm* shm = s.shm;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width),
                                                static_cast<std::int32_t>(height),
                                                static_cast<std::int32_t>(stride), format);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

void OnBuffer(void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t format,
              std::uint32_t width, std::uint32_t height, std::uint32_t stride) {
  auto& s = *static_cast<State*>(data);
  if (!s.buffer) s.buffer = MakeBuffer(s, format, width, height, stride);
  if (!s.buffer) {
    s.failed = true;
    return;
  }
  if (s.with_damage)
    zwlr_screencopy_frame_v1_copy_with_damage(frame, s.buffer);
  else
    zwlr_screencopy_frame_v1_copy(frame, s.buffer);
}
void OnFlags(void*, zwlr_screencopy_frame_v1*, std::uint32_t) {}
void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<State*>(data)->ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<State*>(data)->failed = true; }
void OnDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t) {}
// Bound at version 2: no dmabuf offers, no buffer_done.
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer,  OnFlags, OnReady, OnFailed,
                                                          OnDamage, nullptr, nullptr};

zwlr_screencopy_frame_v1* Capture(State& s, bool with_damage) {
  s.with_damage = with_damage;
  s.ready = s.failed = false;
  zwlr_screencopy_frame_v1* frame =
      zwlr_screencopy_manager_v1_capture_output(s.screencopy, 0, s.output);
  zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &s);
  return frame;
}

// The quote window's frame is pure red; the output's 32-bit pixels are
// (A|X)RGB or (A|X)BGR, which agree on it but for the byte order.
bool ShowsRed(const State& s) {
  for (std::size_t i = 0; i < s.pixel_count; ++i) {
    const std::uint32_t rgb = s.pixels[i] & 0xFFFFFF;
    if (rgb == 0xFF0000 || rgb == 0x0000FF) return true;
  }
  return false;
}

double Milliseconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame: no compositor\n");
    return 1;
  }
  State s;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &s);
  wl_display_roundtrip(display);
  if (!s.shm || !s.output || !s.screencopy) {
    std::fprintf(stderr, "first_frame: the compositor offers no screen copy\n");
    return 1;
  }
  // A first copy, so that the next one waits for a change.
  zwlr_screencopy_frame_v1* frame = Capture(s, false);
  while (!s.ready && !s.failed && wl_display_dispatch(display) >= 0) {}
  zwlr_screencopy_frame_v1_destroy(frame);
  if (ShowsRed(s)) {
    std::fprintf(stderr, "first_frame: the output shows red before the start\n");
    return 1;
  }
  frame = Capture(s, true);
  wl_display_roundtrip(display);  // the buffer offered, the copy asked for
  if (s.failed) {
    std::fprintf(stderr, "first_frame: the screen copy failed\n");
    return 1;
  }
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
    std::fprintf(stderr, "first_frame: cannot start %s\n", argv[1]);
    return 1;
  }
  // Each change of the output, until one shows the window.
  while (wl_display_dispatch(display) >= 0 && !s.failed) {
    if (!s.ready) continue;
    if (ShowsRed(s)) break;
    zwlr_screencopy_frame_v1_destroy(frame);
    frame = Capture(s, true);
  }
  const double frame_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double life_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("%.1f %.1f %.0f\n", s.ready ? frame_ms : -1.0,
              Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), life_ms);
  zwlr_screencopy_frame_v1_destroy(frame);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
