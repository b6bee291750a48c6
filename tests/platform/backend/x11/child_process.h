#pragma once
// A program a test starts and ends: told to stop (SIGTERM) and waited for
// when the object goes.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace x11_test {

class ChildProcess {
 public:
  // Runs argv[0], found on $PATH, with its output thrown away. It inherits
  // $DISPLAY and every descriptor that is not close-on-exec.
  static std::optional<ChildProcess> Start(const std::vector<std::string>& argv,
                                           std::string& error);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  bool Running();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// Whether `program` is an executable file in one of $PATH's folders.
bool OnPath(const std::string& program);

}  // namespace x11_test
