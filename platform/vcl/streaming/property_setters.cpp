/*
 * Value checks shared by the property setters: Expect compares a value's kind, and ReadColour
 * turns a number or a colour name into a TColor. Both report a failure as an error result that
 * says what was wrong.
 */
#include "platform/vcl/streaming/property_setters.h"

namespace vcl::setters {

rtl::Result<> Expect(const PropertyValue& value, PropertyValue::Kind kind) {
  if (value.kind == kind) return {};
  // Indexed by the kind, so the order must stay that of PropertyValue::Kind: Number, Text, Name,
  // Set.
  static constexpr const char* kKinds[] = {"a number", "a string", "a name", "a set"};
  return rtl::Error{std::string("expected ") + kKinds[static_cast<int>(kind)]};
}

rtl::Result<TColor> ReadColour(const PropertyValue& value) {
  static const std::pair<const char*, TColor> kNames[] = {
      {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
      {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
      {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
      {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
      {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
      {"clWhite", clWhite},     {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
      {"clWindowText", clWindowText}, {"clWindowFrame", clWindowFrame},
  };
  if (value.kind == PropertyValue::Kind::Number) return TColor(value.number);
  if (rtl::Result<> kind = Expect(value, PropertyValue::Kind::Name); !kind) return kind.error();
  // Names must match exactly, including case: clRed is found, clred is an unknown colour.
  for (const auto& [name, named] : kNames)
    if (value.text == name) return named;
  return rtl::Error{"unknown colour " + value.text};
}

}  // namespace vcl::setters
