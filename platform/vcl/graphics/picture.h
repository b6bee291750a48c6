#pragma once
// TPicture: what an image shows. Assigning one picture to another copies the
// bitmap, so the two can change apart.
#include <functional>

#include "platform/vcl/graphics/bitmap.h"

namespace vcl {

class TPicture {
 public:
  const TBitmap& Bitmap() const { return bitmap_; }
  void Assign(const TPicture& source);
  void LoadFromIndexed(const IndexedImage& image);
  int Width() const { return bitmap_.Width(); }
  int Height() const { return bitmap_.Height(); }

  std::function<void()> OnChange;

 private:
  void Changed();

  TBitmap bitmap_;
};

}  // namespace vcl
