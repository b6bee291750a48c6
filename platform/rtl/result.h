#pragma once
// Failures that a caller handles are values: a function that can fail
// returns Result<T>, holding its value or an Error that says what failed,
// and Result<> where it has nothing else to return. Absence that is an
// ordinary answer (no such entry, no event waiting) is a std::optional, not
// an Error; a mistake in the program itself is a ProgramError.
#include <cerrno>
#include <concepts>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/rtl/program_error.h"

namespace rtl {

struct Error {
  std::string text;
};

// A system call failed, and errno says why: "what object: reason". errno is
// read before anything is allocated, so nothing on the way can change it.
inline Error ErrnoError(std::string_view what, std::string_view object = {}) {
  const int error = errno;
  std::string text(what);
  text += object;
  return {text + ": " + std::generic_category().message(error)};
}

template <class T = void>
class [[nodiscard]] Result {
 public:
  template <class U = T>
    requires std::constructible_from<T, U&&> &&
             (!std::same_as<std::remove_cvref_t<U>, Error>) &&
             (!std::same_as<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  explicit operator bool() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(Checked()); }
  const T& value() const& { return std::get<0>(Checked()); }
  T&& value() && { return std::get<0>(std::move(Checked())); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const& {
    if (*this) throw ProgramError("the error of a result that holds a value");
    return std::get<1>(state_);
  }

 private:
  auto& Checked() const& { return Check(state_); }
  auto& Checked() & { return Check(state_); }
  template <class State>
  static State& Check(State& state) {
    if (state.index() != 0)
      throw ProgramError("the value of a failed result: " + std::get<1>(state).text);
    return state;
  }

  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  explicit operator bool() const { return !failed_; }
  const Error& error() const {
    if (!failed_) throw ProgramError("the error of a result that succeeded");
    return error_;
  }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace rtl
