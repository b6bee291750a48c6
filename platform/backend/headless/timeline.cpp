/*
 * Keeps the actions in a multimap sorted by time, whose first entry answers NextTime and is the
 * next that RunDue takes out and runs.
 */
#include "platform/backend/headless/timeline.h"

#include <utility>

namespace backend {

void Timeline::At(std::chrono::milliseconds time, std::function<void()> action) {
  actions_.emplace(time, std::move(action));
}

std::optional<std::chrono::milliseconds> Timeline::NextTime() const {
  if (actions_.empty()) return std::nullopt;
  return actions_.begin()->first;
}

void Timeline::RunDue(std::chrono::milliseconds now) {
  // An action that repeats itself must choose a time after `now`, or this loop never ends.
  while (!actions_.empty() && actions_.begin()->first <= now) {
    // Taken out before it runs: an action may add others.
    std::function<void()> action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
  }
}

}  // namespace backend
