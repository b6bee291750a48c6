#pragma once
// The class library's own classes as form descriptions name them, and where
// images find the pictures that descriptions name.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/streaming/class_registry.h"

namespace vcl {

std::vector<ClassInfo> StandardClasses();

// The program's compiled-in pictures, by the names its descriptions use.
using PictureSource = std::function<std::optional<IndexedImage>(std::string_view name)>;
void SetPictureSource(PictureSource source);

}  // namespace vcl
