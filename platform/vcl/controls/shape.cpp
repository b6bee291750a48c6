#include "platform/vcl/controls/shape.h"

#include <algorithm>

namespace vcl {

TShape::TShape(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 65); }

void TShape::Paint(TCanvas& canvas) {
  canvas.Pen = *Pen;
  canvas.Brush = *Brush;
  const int pen = std::max(1, Pen->Width);
  const int x = pen / 2, y = pen / 2;
  canvas.Rectangle(x, y, x + Width() - pen + 1, y + Height() - pen + 1);
}

}  // namespace vcl
