#pragma once
// The event types of the class library: what a form's handlers receive.
#include <cstdint>
#include <functional>

#include "platform/backend/virtual_keys.h"

namespace vcl {

// A key handler's Key is the display's virtual-key code, passed on as it
// came: the codes have one home, the backend's interface, and this name.
namespace vk = backend::vk;

class TComponent;
using TObject = TComponent;

using Word = std::uint16_t;

enum TShiftStateBit : unsigned { ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2 };
using TShiftState = unsigned;  // ssShift | ssAlt | ssCtrl

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

}  // namespace vcl
