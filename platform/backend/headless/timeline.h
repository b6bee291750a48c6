#pragma once
// The script of a headless run: actions that happen at given virtual times.
#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace backend {

class Timeline {
 public:
  // Actions at the same time run in the order they were added.
  void At(std::chrono::milliseconds time, std::function<void()> action);
  std::optional<std::chrono::milliseconds> NextTime() const;
  // Runs every action due by `now`, oldest first, including those that the
  // actions themselves add for a time already due.
  void RunDue(std::chrono::milliseconds now);

 private:
  std::multimap<std::chrono::milliseconds, std::function<void()>> actions_;
};

}  // namespace backend
