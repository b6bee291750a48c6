#include "platform/backend/fonts/set_up_deadline.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace backend::fonts {
namespace {

// The most memory the process has held, which needs no /proc.
long PeakMemoryKiB() {
  rusage usage{};
  return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

// The set-up's thread cannot be stopped while it is inside fontconfig, so
// the process ends at once, without running the destructors that would wait
// for it.
[[noreturn]] void GiveUp(const char* why, long long limit, const char* unit) {
  std::fprintf(stderr,
               "tolven: the fonts could not be set up: it took %s %lld %s (is the font "
               "configuration broken?)\n",
               why, limit, unit);
  std::fflush(stderr);
  ::_exit(1);
}

}  // namespace

SetUpDeadline::SetUpDeadline()
    : started_(std::chrono::steady_clock::now()), memory_at_start_kib_(PeakMemoryKiB()) {}

void SetUpDeadline::Check() const {
  if (std::chrono::steady_clock::now() - started_ > kSetUpDeadline)
    GiveUp("longer than", kSetUpDeadline.count(), "seconds");
  if (PeakMemoryKiB() - memory_at_start_kib_ > kSetUpMemoryKiB)
    GiveUp("more than", kSetUpMemoryKiB / 1024, "MiB of memory");
}

}  // namespace backend::fonts
