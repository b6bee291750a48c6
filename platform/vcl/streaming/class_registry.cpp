/*
 * Finds classes by name, and property setters by walking from a class up through its parents. One
 * table serves all lookups; it is filled with the standard classes on first use, and registering a
 * name again replaces its entry.
 */
#include "platform/vcl/streaming/class_registry.h"

#include "platform/vcl/streaming/standard_classes.h"

namespace vcl {
namespace {

std::map<std::string, ClassInfo, std::less<>>& Classes() {
  static std::map<std::string, ClassInfo, std::less<>> classes = [] {
    std::map<std::string, ClassInfo, std::less<>> standard;
    for (ClassInfo& info : StandardClasses()) standard.emplace(info.name, std::move(info));
    return standard;
  }();
  return classes;
}

}  // namespace

void RegisterClass(ClassInfo info) {
  const std::string name = info.name;
  Classes().insert_or_assign(name, std::move(info));
}

const ClassInfo* FindClass(std::string_view name) {
  const auto found = Classes().find(name);
  return found == Classes().end() ? nullptr : &found->second;
}

// The nearest class wins, so a class can redefine a parent's property. An unregistered parent ends
// the walk with null.
const PropertySetter* FindProperty(std::string_view class_name, std::string_view property) {
  for (const ClassInfo* info = FindClass(class_name); info; info = FindClass(info->parent)) {
    const auto found = info->properties.find(property);
    if (found != info->properties.end()) return &found->second;
    if (info->parent.empty()) break;
  }
  return nullptr;
}

}  // namespace vcl
