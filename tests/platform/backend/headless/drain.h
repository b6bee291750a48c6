#pragma once
#include <string>
#include <vector>

#include "platform/backend/backend.h"

// Every event pending now, oldest first.
inline std::vector<backend::Event> Drain(backend::Backend& b) {
  std::vector<backend::Event> events;
  while (auto e = b.PollEvent()) events.push_back(*e);
  return events;
}

// The pending events as "type window" words, to compare sequences at a glance.
inline std::vector<std::string> Trace(backend::Backend& b) {
  static constexpr const char* kNames[] = {
      "KeyDown",      "KeyUp",       "MouseMove", "ButtonDown", "ButtonUp",
      "Paint",        "CloseRequest", "FocusGained", "FocusLost"};
  std::vector<std::string> words;
  for (const backend::Event& e : Drain(b))
    words.push_back(std::string(kNames[static_cast<int>(e.type)]) + " " +
                    std::to_string(e.window));
  return words;
}
