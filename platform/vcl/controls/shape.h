#pragma once
// TShape: a rectangle drawn with its pen and brush, its outline lying
// wholly inside the control's bounds whatever the pen's width.
#include "platform/vcl/controls/control.h"

namespace vcl {

struct ClassInfo;

enum class TShapeType { stRectangle };

class TShape : public TControl {
 public:
  explicit TShape(TComponent* owner);

  TShapeType Shape = TShapeType::stRectangle;
  OwnedGraphic<TPen> Pen{*this};
  OwnedGraphic<TBrush> Brush{*this};

  void Paint(TCanvas& canvas) override;
};

// How form descriptions make a TShape and set its stored properties.
ClassInfo ShapeClass();

}  // namespace vcl
