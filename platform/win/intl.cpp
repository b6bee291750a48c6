/*
 * Holds one decimal separator for the whole process, read from the environment's numeric locale at
 * first use and replaceable afterwards.
 */
#include "platform/win/intl.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace win {
namespace {

char SeparatorOfEnvironment() {
  const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return '.';
  const char* radix = ::nl_langinfo_l(RADIXCHAR, numeric);
  // The character is copied out before freelocale, because the text radix points to belongs to the
  // locale.
  const char separator = (radix && std::strlen(radix) == 1) ? radix[0] : '.';
  ::freelocale(numeric);
  return separator;
}

char& Separator() {
  static char separator = SeparatorOfEnvironment();
  return separator;
}

}  // namespace

char DecimalSeparator() { return Separator(); }
void SetDecimalSeparator(char separator) { Separator() = separator; }

}  // namespace win
