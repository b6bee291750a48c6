#pragma once
// How a class says, beside the class, what form descriptions may do with
// it: ClassOf<T> names the class, makes it, and lists its stored
// properties, each set by a building block below that checks the kind of
// the stored value and hands the converted value to a small function.
//
//   ClassInfo ShapeClass() {
//     return ClassOf<TShape>("TShape", "TControl")
//         .Creatable()
//         .Property("Pen.Width", Number<TShape>([](TShape& c, long long n) { ... }));
//   }
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/forms/form.h"
#include "platform/vcl/graphics/color.h"
#include "platform/vcl/streaming/class_registry.h"

namespace vcl::setters {

// Sets one property of a T; fails with what was wrong with the value.
template <class T>
using Setter = std::function<rtl::Result<>(T& target, const PropertyValue& value, TForm& root)>;

// Fails unless `value` is of `kind`.
rtl::Result<> Expect(const PropertyValue& value, PropertyValue::Kind kind);

template <class T, class F>
Setter<T> Number(F set) {
  return [set](T& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Number); !kind) return kind;
    set(c, v.number);
    return {};
  };
}

template <class T, class F>
Setter<T> Text(F set) {
  return [set](T& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Text); !kind) return kind;
    set(c, v.text);
    return {};
  };
}

// An identifier out of a fixed list: enumerations, and True/False.
template <class T, class E, class F>
Setter<T> Choice(std::initializer_list<std::pair<const char*, E>> choices, F set) {
  std::vector<std::pair<std::string, E>> list(choices.begin(), choices.end());
  return [list, set](T& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Name); !kind) return kind;
    for (const auto& [name, choice] : list)
      if (name == v.text) {
        set(c, choice);
        return {};
      }
    return rtl::Error{"unknown value " + v.text};
  };
}

template <class T, class F>
Setter<T> Bool(F set) {
  return Choice<T, bool>({{"False", false}, {"True", true}}, set);
}

// A set of flags out of a fixed list, as [a, b].
template <class T, class F>
Setter<T> Flags(std::initializer_list<std::pair<const char*, unsigned>> flags, F set) {
  std::vector<std::pair<std::string, unsigned>> list(flags.begin(), flags.end());
  return [list, set](T& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Set); !kind) return kind;
    unsigned bits = 0;
    for (const std::string& name : v.names) {
      bool known = false;
      for (const auto& [flag, bit] : list)
        if (flag == name) bits |= bit, known = true;
      if (!known) return rtl::Error{"unknown flag " + name};
    }
    set(c, bits);
    return {};
  };
}

// A colour: a number ($00BBGGRR) or one of the names the library defines.
rtl::Result<TColor> ReadColour(const PropertyValue& value);

template <class T, class F>
Setter<T> Colour(F set) {
  return [set](T& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    const rtl::Result<TColor> colour = ReadColour(v);
    if (!colour) return colour.error();
    set(c, *colour);
    return {};
  };
}

// An event: the name of a handler of the form being read.
template <class T, class Event>
Setter<T> Handler(Event T::*event) {
  return [event](T& c, const PropertyValue& v, TForm& root) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Name); !kind) return kind;
    const std::optional<TMethod> method = root.FindMethod(v.text);
    if (!method) return rtl::Error{"no handler " + v.text};
    const Event* handler = std::get_if<Event>(&*method);
    if (!handler) return rtl::Error{"handler " + v.text + " does not fit the event"};
    c.*event = *handler;
    return {};
  };
}

// The description of class T, named `name`, with the properties of the
// class named `parent` too; written as one expression, as above.
template <class T>
class ClassOf {
 public:
  explicit ClassOf(std::string name, std::string parent = {}) {
    info_.name = std::move(name);
    info_.parent = std::move(parent);
  }

  // Descriptions may make one, by its class name, for its owner. Forms and
  // the classes that only lend their properties are never made.
  ClassOf&& Creatable() && {
    info_.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return std::move(*this);
  }

  // The setter gets only a T: a component of another class, as a broken
  // class description could hand it, is an error that names both.
  ClassOf&& Property(std::string name, Setter<T> set) && {
    info_.properties[std::move(name)] =
        [class_name = info_.name, set = std::move(set)](
            TComponent& c, const PropertyValue& v, TForm& root) -> rtl::Result<> {
      T* target = dynamic_cast<T*>(&c);
      if (!target) return rtl::Error{c.Name() + " is not a " + class_name};
      return set(*target, v, root);
    };
    return std::move(*this);
  }

  operator ClassInfo() && { return std::move(info_); }

 private:
  ClassInfo info_;
};

}  // namespace vcl::setters
