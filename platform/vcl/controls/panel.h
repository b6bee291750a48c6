#pragma once
// TPanel: a raised or lowered area in the platform's 3-D look. From the
// outside in: the single border (a 1-pixel window frame that lies outside
// the client area), the outer bevel, `BorderWidth` pixels of the panel's
// colour, the inner bevel, and the face.
#include "platform/vcl/controls/win_control.h"

namespace vcl {

struct ClassInfo;

enum class TPanelBevel { bvNone, bvLowered, bvRaised };
enum class TBorderStyle { bsNone, bsSingle };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  TPanelBevel BevelInner = TPanelBevel::bvNone;
  TPanelBevel BevelOuter = TPanelBevel::bvRaised;
  int BevelWidth = 1;
  int BorderWidth = 0;
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle style);

  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;

 protected:
  int BorderThickness() const override;

 private:
  TBorderStyle border_style_ = TBorderStyle::bsNone;
};

// How form descriptions make a TPanel and set its stored properties.
ClassInfo PanelClass();

}  // namespace vcl
