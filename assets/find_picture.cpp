/*
 * Looks up a compiled-in picture by its exact name; the first match wins.
 */
#include <algorithm>

#include "assets/pictures.h"

namespace assets {

const IndexedPicture* FindPicture(std::string_view name) {
  const auto pictures = AllPictures();
  const auto found = std::ranges::find(pictures, name, &IndexedPicture::name);
  return found == pictures.end() ? nullptr : &*found;
}

}  // namespace assets
