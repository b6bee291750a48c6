/*
 * Paints a rectangle from the pen and brush the shape owns, and maps stored property names to
 * them. The setters write through Pen-> and Brush->, so a changed value also asks for a repaint.
 */
#include "platform/vcl/controls/shape.h"

#include <algorithm>

#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

TShape::TShape(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 65); }

void TShape::Paint(TCanvas& canvas) {
  canvas.Pen = *Pen;
  canvas.Brush = *Brush;
  // A wide pen straddles its line, so the rectangle moves in by half the pen; width 0 counts as 1.
  // For a 65-pixel control and pen 3 it runs from 1 to 64, the last line lies at 63, and the ink
  // ends at pixel 64.
  const int pen = std::max(1, Pen->Width);
  const int x = pen / 2, y = pen / 2;
  canvas.Rectangle(x, y, x + Width() - pen + 1, y + Height() - pen + 1);
}

ClassInfo ShapeClass() {
  using namespace setters;
  return ClassOf<TShape>("TShape", "TControl")
      .Creatable()
      .Property("Shape", Choice<TShape, TShapeType>({{"stRectangle", TShapeType::stRectangle}},
                                                    [](TShape& c, TShapeType s) { c.Shape = s; }))
      .Property("Pen.Color", Colour<TShape>([](TShape& c, TColor k) { c.Pen->Color = k; }))
      .Property("Pen.Width", Number<TShape>([](TShape& c, long long n) { c.Pen->Width = int(n); }))
      .Property("Brush.Color", Colour<TShape>([](TShape& c, TColor k) { c.Brush->Color = k; }))
      .Property("Brush.Style",
                Choice<TShape, TBrushStyle>({{"bsSolid", bsSolid}, {"bsClear", bsClear}},
                                            [](TShape& c, TBrushStyle s) { c.Brush->Style = s; }));
}

}  // namespace vcl
