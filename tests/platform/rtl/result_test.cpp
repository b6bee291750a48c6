/*
 * Exercises Result as a holder of either a value or an Error, including the form without a value,
 * then the exceptions for reading the wrong side, and finally the error text built from errno.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/rtl/result.h"

namespace {

struct Shape {
  virtual ~Shape() = default;
  virtual int Sides() const = 0;
};
struct Square : Shape {
  int Sides() const override { return 4; }
};

rtl::Result<std::unique_ptr<Shape>> Make(bool works) {
  if (!works) return rtl::Error{"no shape"};
  return std::make_unique<Square>();  // converted, as a plain return would be
}

TEST(Result, HoldsTheValueOrWhatFailed) {
  rtl::Result<std::unique_ptr<Shape>> made = Make(true);
  ASSERT_TRUE(made);
  EXPECT_EQ((*made)->Sides(), 4);
  // unique_ptr cannot be copied, so value() on an rvalue has to hand the pointer over; `made` is
  // not read after this.
  const std::unique_ptr<Shape> taken = std::move(made).value();
  EXPECT_EQ(taken->Sides(), 4);

  const rtl::Result<std::unique_ptr<Shape>> failed = Make(false);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text, "no shape");

  // Without a value type, a default-constructed Result means success.
  const rtl::Result<> done;
  EXPECT_TRUE(done);
  const rtl::Result<> refused = rtl::Error{"refused"};
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text, "refused");
}

// Reading a value that is not there, or an error that is not there, is the
// caller's mistake, and says which result it was.
TEST(Result, MisuseIsAProgramError) {
  const rtl::Result<int> failed = rtl::Error{"no number"};
  // Caught by hand because EXPECT_THROW checks only the type, and here the message must contain
  // the original error's text.
  try {
    (void)failed.value();
    ADD_FAILURE() << "no ProgramError";
  } catch (const rtl::ProgramError& mistake) {
    EXPECT_EQ(std::string(mistake.what()), "the value of a failed result: no number");
  }
  EXPECT_THROW((void)rtl::Result<int>(7).error(), rtl::ProgramError);
  EXPECT_THROW((void)rtl::Result<>().error(), rtl::ProgramError);
}

TEST(Result, ErrnoErrorSaysWhatFailedAndWhy) {
  // errno is set right before the call because ErrnoError takes the reason from it. The parts are
  // joined as given: the space before the path comes from the caller's \"cannot open \", while the
  // colon is added.
  errno = ENOENT;
  EXPECT_EQ(rtl::ErrnoError("cannot open ", "/tmp/x").text,
            "cannot open /tmp/x: No such file or directory");
  errno = EACCES;
  EXPECT_EQ(rtl::ErrnoError("cannot lock").text, "cannot lock: Permission denied");
}

}  // namespace
