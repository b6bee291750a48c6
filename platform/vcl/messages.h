#pragma once
// Window messages by number, as the system numbers them, and the message
// record that the application's queue carries.
#include <cstdint>

#include "platform/backend/backend.h"
#include "platform/vcl/events.h"
#include "platform/vcl/graphics/geometry.h"

namespace vcl {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using HWND = backend::WindowId;

inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
// Presses in a window's frame. Our windows' frames belong to the window
// manager, so nothing sends these; they are here for IsButtonPress, which the
// hint hooks use to recognise every press the system defines.
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
// The class library's own notifications: a control's text has changed; the
// mouse has left a window.
inline constexpr UINT CM_TEXTCHANGED = 0x0F12;
inline constexpr UINT CM_MOUSELEAVE = 0x0F14;

// A mouse button going down, in a window's client area or in its frame.
constexpr bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

// WM_KEYDOWN's lParam bit for a key held down and repeating.
inline constexpr LPARAM kKeyWasDown = LPARAM(1) << 30;

struct TMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // The modifiers held when the message was made: what the system's
  // GetKeyState would tell its receiver.
  TShiftState shift = 0;
  // A mouse message's pointer, in the window's client coordinates (carried
  // whole, not packed into lParam's two 16-bit halves).
  TPoint pos = {};
  // What the receiver answers, for messages that are sent.
  LPARAM Result = 0;
};

using LRESULT = LPARAM;

}  // namespace vcl
