#pragma once
// A program started for one measurement. The moment of its exec is read in
// the child itself, just before execve; its peak memory comes from wait4.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace startup {

class Child {
 public:
  // Runs argv[0] (a path) with `env`; nothing, and `error`, if it cannot.
  static std::optional<Child> Start(const std::vector<std::string>& argv,
                                    const std::vector<std::string>& env, std::string& error);
  Child(Child&& other) noexcept;
  Child& operator=(Child&&) = delete;
  ~Child();

  std::chrono::nanoseconds exec_time() const { return exec_time_; }

  // Ends it with SIGTERM; its peak resident memory in KiB.
  long Stop();

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  std::chrono::nanoseconds exec_time_{};
};

}  // namespace startup
