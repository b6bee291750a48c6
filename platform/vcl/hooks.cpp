/*
 * Keeps one process-wide chain of message hooks. RunGetMessageHooks calls just the newest, and an
 * older hook gets its turn when a newer one passes its own handle to CallNextHookEx. The message
 * travels by address, so a hook can change it in place.
 */
#include "platform/vcl/hooks.h"

#include <algorithm>
#include <vector>

namespace vcl {
namespace {

struct Hook {
  HHOOK handle;
  HOOKPROC proc;
};

constexpr HTASK kTask = 1;

std::vector<Hook>& Chain() {  // oldest first
  static std::vector<Hook> chain;
  return chain;
}

HHOOK next_handle = 1;

}  // namespace

HTASK GetCurrentTask() { return kTask; }

HHOOK SetWindowsHookEx(int id, HOOKPROC proc, HINSTANCE instance, HTASK task) {
  if (id != WH_GETMESSAGE || !proc || instance != HInstance || task != kTask) return 0;
  Chain().push_back({next_handle, proc});
  return next_handle++;
}

bool UnhookWindowsHookEx(HHOOK hook) {
  return std::erase_if(Chain(), [hook](const Hook& h) { return h.handle == hook; }) > 0;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  std::vector<Hook>& chain = Chain();
  // With handles 1, 2 and 3 installed, passing 3 runs hook 2; the oldest handle or an unknown one
  // ends the chain with 0.
  const auto at = std::ranges::find(chain, hook, &Hook::handle);
  if (at == chain.end() || at == chain.begin()) return 0;
  const HOOKPROC next = std::prev(at)->proc;
  return next(code, wParam, lParam);
}

void RunGetMessageHooks(TMsg& message) {
  if (Chain().empty()) return;
  const HOOKPROC newest = Chain().back().proc;
  newest(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&message));
}

}  // namespace vcl
