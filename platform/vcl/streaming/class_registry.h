#pragma once
// The classes a form description may name: how to make each and how to set
// each of its stored properties. A class inherits the properties of its
// parent class.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/result.h"

namespace vcl {

class TComponent;
class TForm;

struct PropertyValue {
  enum class Kind { Number, Text, Name, Set };
  Kind kind = Kind::Number;
  long long number = 0;
  std::string text;                // Text: the string; Name: the identifier
  std::vector<std::string> names;  // Set
};

// Sets one property; fails with what was wrong with the value.
// `root` is the form being read, whose handlers events are bound to.
using PropertySetter =
    std::function<rtl::Result<>(TComponent& target, const PropertyValue& value, TForm& root)>;

struct ClassInfo {
  std::string name{};
  std::string parent{};  // empty for none
  std::function<TComponent*(TComponent* owner)> create{};  // empty: never made by name
  std::map<std::string, PropertySetter, std::less<>> properties{};
};

void RegisterClass(ClassInfo info);
const ClassInfo* FindClass(std::string_view name);
// The setter of `property` on `class_name` or one of its parents.
const PropertySetter* FindProperty(std::string_view class_name, std::string_view property);

}  // namespace vcl
