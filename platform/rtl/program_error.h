#pragma once
// A mistake in the program itself, which no user can cause or mend: a form
// description that names a class, property or handler that is not there, or
// a call the platform does not offer. It is thrown, so that every owner on
// the way out releases what it holds (the data file's lock among them), and
// main reports it in one line and ends with status 1. Failures that a caller
// handles are never thrown: they are values (result.h).
#include <stdexcept>

namespace rtl {

class ProgramError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace rtl
