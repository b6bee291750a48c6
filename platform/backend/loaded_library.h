#pragma once
// A shared library mapped on first need rather than at start, so that a start
// which never needs it does not pay for it. It stays mapped for the rest of
// the process: what it hands out (fonts, tables) may live as long.
#include <dlfcn.h>

namespace backend {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

  // `function` := the library's function `name`; false (and nullptr) where the
  // library or the function is missing.
  template <class Function>
  bool Find(const char* name, Function*& function) const {
    function = handle_ ? reinterpret_cast<Function*>(::dlsym(handle_, name)) : nullptr;
    return function != nullptr;
  }

 private:
  void* handle_;
};

}  // namespace backend
