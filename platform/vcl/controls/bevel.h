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

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;

 private:
  TBevelShape shape_ = TBevelShape::bsTopLine;
  TBevelStyle style_ = TBevelStyle::bsLowered;
};

// How form descriptions make a TBevel and set its stored properties.
ClassInfo BevelClass();

}  // namespace vcl
