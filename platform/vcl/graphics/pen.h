#pragma once
#include "platform/vcl/graphics/color.h"

namespace vcl {

enum TPenStyle { psSolid, psClear };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // lines of 2 and more are centred on their path
  TPenStyle Style = psSolid;

  bool operator==(const TPen&) const = default;
};

}  // namespace vcl
