#include "platform/vcl/graphics/font.h"

namespace vcl {
namespace {

// a x b / c rounded half away from zero, as the system's MulDiv.
int MulDiv(int a, int b, int c) {
  const long long product = (long long)a * b;
  const long long half = c / 2;
  return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

int TFont::Size() const { return -MulDiv(Height, 72, kPixelsPerInch); }

void TFont::SetSize(int points) { Height = -MulDiv(points, kPixelsPerInch, 72); }

}  // namespace vcl
