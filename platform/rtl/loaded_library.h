#pragma once
// A shared library mapped on first need rather than at start, so that a start
// which never needs it does not pay for it. It stays mapped for the rest of
// the process: what it hands out (fonts, tables) may live as long.
//
// A library's functions are the members of a struct derived from
// LoadedLibrary, each looked up as it is constructed:
//
//   struct FriBidi : LoadedLibrary {
//     FriBidi() : LoadedLibrary("libfribidi.so.0") {}
//     TOLVEN_LIBRARY_FUNCTION(fribidi_get_bidi_types);
//   };
//   const FriBidi& fribidi = Loaded<FriBidi>();  // mapped at the first call
//   if (fribidi.Complete()) fribidi.fribidi_get_bidi_types(...);
#include <dlfcn.h>

namespace rtl {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The library is there, with every function its struct names.
  bool Complete() const { return complete_; }

 protected:
  // The library's function `name`, as a pointer of the second argument's type
  // (its value is not read); nullptr, and the library not Complete(), where
  // it is missing.
  template <class Pointer>
  Pointer Find(const char* name, const Pointer& /*of this type*/) {
    const auto found = handle_ ? reinterpret_cast<Pointer>(::dlsym(handle_, name)) : nullptr;
    complete_ = complete_ && found;
    return found;
  }

 private:
  void* handle_;
  bool complete_ = handle_ != nullptr;
};

// A member named as the library's function, a pointer of the type its header
// declares.
#define TOLVEN_LIBRARY_FUNCTION(name) decltype(&::name) name = Find(#name, name)

// The one instance of `Library`, made by the first call from whichever thread;
// the others wait for it.
template <class Library>
const Library& Loaded() {
  static const Library library;
  return library;
}

}  // namespace rtl
