#include "platform/vcl/streaming/property_setters.h"

namespace vcl::setters {

rtl::Result<> Expect(const PropertyValue& value, PropertyValue::Kind kind) {
  if (value.kind == kind) return {};
  static constexpr const char* kKinds[] = {"a number", "a string", "a name", "a set"};
  return rtl::Error{std::string("expected ") + kKinds[static_cast<int>(kind)]};
}

}  // namespace vcl::setters
