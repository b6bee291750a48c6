/*
 * Installs itself as the application's hint handler and rewrites each hint before it shows.
 * Command characters are taken out of the text: one becomes a line break, one sets the colour from
 * the hinted control's Tag, one sets the maximum width.
 */
#include "platform/vcl/samples/multi_line_hint.h"

#include "platform/rtl/short_string.h"
#include "platform/vcl/controls/control.h"
#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

TMBHint::TMBHint(TComponent* owner) : TComponent(owner) {
  Application->OnShowHint = [this](std::string& text, bool& can_show, THintInfo& info) {
    Rewrite(text, can_show, info);
  };
}

TMBHint::~TMBHint() {
  // The handler captured this, so it must not outlive the object.
  if (Application) Application->OnShowHint = nullptr;
}

void TMBHint::Rewrite(std::string& HintStr, bool&, THintInfo& HintInfo) const {
  if (!Active || HintStr.empty()) return;
  std::string out;
  for (char c : HintStr) {
    if (c == LineCmd) {
      // The text layout's BreakLines takes LF CR as one break.
      out += "\n\r";
    } else if (c == ColorCmd) {
      if (HintInfo.HintControl) HintInfo.HintColor = TColor(HintInfo.HintControl->Tag);
    } else if (c == FixedCmd) {
      HintInfo.HintMaxWidth = FixedWidth;
    } else {
      out += c;
    }
  }
  HintStr = rtl::ShortString(out);
}

// The quote window keeps its multi-line hint component at its defaults.
ClassInfo MBHintClass() { return setters::ClassOf<TMBHint>("TMBHint").Creatable(); }

}  // namespace vcl
