#include "platform/vcl/streaming/property_setters.h"

namespace vcl::setters {

std::optional<std::string> Expect(const PropertyValue& value, PropertyValue::Kind kind) {
  if (value.kind == kind) return std::nullopt;
  static constexpr const char* kKinds[] = {"a number", "a string", "a name", "a set"};
  return std::string("expected ") + kKinds[static_cast<int>(kind)];
}

}  // namespace vcl::setters
