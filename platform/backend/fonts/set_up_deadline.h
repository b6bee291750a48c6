#pragma once
// The font set-up runs code the program does not control over files it does
// not own: a broken or hostile font configuration (an include of /dev/zero,
// a named pipe as fonts.conf) makes fontconfig read for ever, and may make
// it take memory without end. The program must end all the same, so the
// set-up gets a deadline and a ceiling on the memory it may add: past
// either, the program says so in one line and exits with status 1 (the data
// file as a start leaves it before its window shows).
#include <chrono>
#include <future>

namespace backend::fonts {

inline constexpr std::chrono::seconds kSetUpDeadline{10};
inline constexpr long kSetUpMemoryKiB = 256 * 1024;

class SetUpDeadline {
 public:
  // Notes the time and the memory in use as the set-up starts.
  SetUpDeadline();

  // Waits until `pending` is ready, ending the program when the deadline
  // passes or the memory ceiling is reached first.
  template <class T>
  void Await(const std::future<T>& pending) const {
    while (pending.wait_for(kLook) != std::future_status::ready) Check();
  }

 private:
  static constexpr std::chrono::milliseconds kLook{20};
  void Check() const;

  std::chrono::steady_clock::time_point started_;
  long memory_at_start_kib_;
};

}  // namespace backend::fonts
