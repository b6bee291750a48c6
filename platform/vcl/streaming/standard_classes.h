#pragma once
// The class library's own classes, as form descriptions name them; each is
// described beside the class.
#include <vector>

#include "platform/vcl/streaming/class_registry.h"

namespace vcl {

std::vector<ClassInfo> StandardClasses();

}  // namespace vcl
