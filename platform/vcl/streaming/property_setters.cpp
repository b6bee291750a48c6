#include "platform/vcl/streaming/property_setters.h"

namespace vcl::setters {

std::optional<std::string> Expect(const PropertyValue& value, PropertyValue::Kind kind) {
  if (value.kind == kind) return std::nullopt;
  static constexpr const char* kKinds[] = {"a number", "a string", "a name", "a set"};
  return std::string("expected ") + kKinds[static_cast<int>(kind)];
}

std::optional<std::string> ReadColour(const PropertyValue& value, TColor& colour) {
  static const std::pair<const char*, TColor> kNames[] = {
      {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
      {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
      {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
      {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
      {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
      {"clWhite", clWhite},     {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
      {"clWindowText", clWindowText}, {"clWindowFrame", clWindowFrame},
  };
  if (value.kind == PropertyValue::Kind::Number) {
    colour = TColor(value.number);
    return std::nullopt;
  }
  if (auto error = Expect(value, PropertyValue::Kind::Name)) return error;
  for (const auto& [name, named] : kNames)
    if (value.text == name) {
      colour = named;
      return std::nullopt;
    }
  return "unknown colour " + value.text;
}

}  // namespace vcl::setters
