/*
 * Each replacement of the bitmap ends in Changed, so an OnChange handler already sees the new
 * picture.
 */
#include "platform/vcl/graphics/picture.h"

namespace vcl {

void TPicture::Assign(const TPicture& source) {
  bitmap_.Assign(source.bitmap_);
  Changed();
}

void TPicture::LoadFromIndexed(const IndexedImage& image) {
  bitmap_.LoadFromIndexed(image);
  Changed();
}

void TPicture::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vcl
