#pragma once
// Termination signals (SIGTERM, SIGINT, SIGHUP, SIGQUIT) wait while an
// instance lives, and arrive when it goes: for the moments in which the store
// has a file of its own beside the data file, so that a terminated copy of
// the program leaves none behind. Instances nest.
#include <csignal>
#include <utility>

namespace win::profile {

class TerminationDeferred {
 public:
  TerminationDeferred() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
    ::sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~TerminationDeferred() {
    if (active_) ::sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  TerminationDeferred(TerminationDeferred&& other) noexcept
      : before_(other.before_), active_(std::exchange(other.active_, false)) {}
  TerminationDeferred& operator=(TerminationDeferred&&) = delete;
  TerminationDeferred(const TerminationDeferred&) = delete;

 private:
  sigset_t before_;
  bool active_ = true;
};

}  // namespace win::profile
