#pragma once
// The system's message hooks, on the application's own queue: a
// WH_GETMESSAGE hook sees every message the application takes from its
// queue, before it goes to its window. The newest hook is called first;
// each passes the message on with CallNextHookEx. The queue is the class
// library's, so the calls are too, under the system's names.
#include <cstdint>

#include "platform/vcl/messages.h"

namespace vcl {

using HHOOK = std::uint32_t;  // 0 is no hook
using HINSTANCE = std::uintptr_t;
using HTASK = std::uintptr_t;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_GETMESSAGE = 3;
inline constexpr int HC_ACTION = 0;
inline constexpr WPARAM PM_REMOVE = 1;

// The program's instance and its one task.
inline constexpr HINSTANCE HInstance = 1;
HTASK GetCurrentTask();

// 0 when the kind of hook or the task is not one this layer offers.
HHOOK SetWindowsHookEx(int id, HOOKPROC proc, HINSTANCE instance, HTASK task);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
bool UnhookWindowsHookEx(HHOOK hook);

// For the message loop: runs the hooks on a message taken from the queue.
void RunGetMessageHooks(TMsg& message);

}  // namespace vcl
