#pragma once
// TBevel: an engraved rule in the platform's 3-D look, along the top or the
// left side of its bounds.
#include "platform/vcl/controls/control.h"

namespace vcl {

struct ClassInfo;

enum class TBevelShape { bsTopLine, bsLeftLine };
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner);

  TBevelShape Shape = TBevelShape::bsTopLine;
  TBevelStyle Style = TBevelStyle::bsLowered;

  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;
};

// How form descriptions make a TBevel and set its stored properties.
ClassInfo BevelClass();

}  // namespace vcl
