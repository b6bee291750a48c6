#pragma once
// Building blocks for a class's property setters: each checks the kind of
// the stored value and hands the converted value to a small function.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/forms/form.h"
#include "platform/vcl/streaming/class_registry.h"

namespace vcl::setters {

// Fails unless `value` is of `kind`.
rtl::Result<> Expect(const PropertyValue& value, PropertyValue::Kind kind);

template <class T, class F>
PropertySetter Number(F set) {
  return [set](TComponent& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Number); !kind) return kind;
    set(static_cast<T&>(c), v.number);
    return {};
  };
}

template <class T, class F>
PropertySetter Text(F set) {
  return [set](TComponent& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Text); !kind) return kind;
    set(static_cast<T&>(c), v.text);
    return {};
  };
}

// An identifier out of a fixed list: enumerations, and True/False.
template <class T, class E, class F>
PropertySetter Choice(std::initializer_list<std::pair<const char*, E>> choices, F set) {
  std::vector<std::pair<std::string, E>> list(choices.begin(), choices.end());
  return [list, set](TComponent& c, const PropertyValue& v,
                     TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Name); !kind) return kind;
    for (const auto& [name, choice] : list)
      if (name == v.text) {
        set(static_cast<T&>(c), choice);
        return {};
      }
    return rtl::Error{"unknown value " + v.text};
  };
}

template <class T, class F>
PropertySetter Bool(F set) {
  return Choice<T, bool>({{"False", false}, {"True", true}}, set);
}

// A set of flags out of a fixed list, as [a, b].
template <class T, class F>
PropertySetter Flags(std::initializer_list<std::pair<const char*, unsigned>> flags, F set) {
  std::vector<std::pair<std::string, unsigned>> list(flags.begin(), flags.end());
  return [list, set](TComponent& c, const PropertyValue& v,
                     TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Set); !kind) return kind;
    unsigned bits = 0;
    for (const std::string& name : v.names) {
      bool known = false;
      for (const auto& [flag, bit] : list)
        if (flag == name) bits |= bit, known = true;
      if (!known) return rtl::Error{"unknown flag " + name};
    }
    set(static_cast<T&>(c), bits);
    return {};
  };
}

// An event: the name of a handler of the form being read.
template <class T, class Event>
PropertySetter Handler(Event T::*event) {
  return [event](TComponent& c, const PropertyValue& v,
                 TForm& root) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Name); !kind) return kind;
    const std::optional<TMethod> method = root.FindMethod(v.text);
    if (!method) return rtl::Error{"no handler " + v.text};
    const Event* handler = std::get_if<Event>(&*method);
    if (!handler) return rtl::Error{"handler " + v.text + " does not fit the event"};
    static_cast<T&>(c).*event = *handler;
    return {};
  };
}

}  // namespace vcl::setters
