/*
 * Turns the text of a form description into live components in one pass, with no tree built in
 * between. A single cursor moves through the text line by line, and reading an object recurses
 * into each object nested in it, every level consuming its own 'end'. A property line is parsed to
 * a PropertyValue and handed at once to the setter the class registry finds, so values take effect
 * in written order. The first failure ends the read with a line number; what was applied before it
 * is not undone here.
 */
#include "platform/vcl/streaming/form_reader.h"

#include <cctype>
#include <charconv>

#include "platform/vcl/controls/win_control.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/streaming/class_registry.h"
#include "platform/rtl/translation.h"

namespace vcl {
namespace {

// The result is a view into the same text. isspace also strips '\r', so CR LF line ends read like
// plain LF; the cast keeps bytes above 0x7F from reaching it as negative values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Dots may follow the first character. No name starts with a digit or a minus, which keeps names
// and numbers apart in ParseValue.
bool IsName(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  return true;
}

rtl::Error BadValue() { return {"bad value"}; }

// What a user reads is in the user's language; the descriptions stay English.
bool IsShownText(std::string_view property, const PropertyValue& value) {
  return value.kind == PropertyValue::Kind::Text && (property == "Caption" || property == "Hint");
}

rtl::Result<PropertyValue> ParseValue(std::string_view s) {
  PropertyValue value;
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
    value.kind = PropertyValue::Kind::Text;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
      if (s[i] == '\'') {
        // A quote inside the string must be the first of a pair, and the closing quote cannot
        // serve as the second: 'it''s' yields it's, while ''' is refused.
        if (s[i + 1] != '\'' || i + 2 >= s.size()) return BadValue();
        ++i;
      }
      value.text += s[i];
    }
    return value;
  }
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
    value.kind = PropertyValue::Kind::Set;
    std::string_view rest = s.substr(1, s.size() - 2);
    // [] gives an empty set, and a comma after the last name is accepted; an empty item before a
    // comma is refused.
    while (!Trim(rest).empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view item = Trim(rest.substr(0, comma));
      if (!IsName(item)) return BadValue();
      value.names.emplace_back(item);
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return value;
  }
  if (IsName(s)) {
    value.kind = PropertyValue::Kind::Name;
    value.text = s;
    return value;
  }
  const char* end = s.data() + s.size();
  // The number must use up the whole value: 12px stops at the p and fails, as does a number too
  // large for long long.
  if (auto [at, error] = std::from_chars(s.data(), end, value.number); error == std::errc{} && at == end)
    return value;
  return BadValue();
}

class Reader {
 public:
  Reader(TForm& form, std::string_view text) : form_(form), text_(text) {}

  rtl::Result<> Read() {
    std::string_view line;
    if (!NextLine(line)) return Fail("empty description");
    std::string name, class_name;
    if (!ParseHeader(line, name, class_name)) return Fail("expected 'object Name: TClass'");
    form_.SetName(name);
    // The form's properties are looked up under TForm whatever class its header names.
    if (rtl::Result<> body = ReadBody(form_, "TForm", &form_); !body) return body;
    if (NextLine(line)) return Fail("text after the last 'end'");
    return {};
  }

 private:
  bool NextLine(std::string_view& line) {
    while (pos_ < text_.size()) {
      const std::size_t end = text_.find('\n', pos_);
      line = Trim(text_.substr(pos_, end == std::string_view::npos ? end : end - pos_));
      pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      // Blank lines count too, so the number in an error matches the text.
      ++line_number_;
      if (!line.empty()) return true;
    }
    return false;
  }

  rtl::Error Fail(const std::string& what) const {
    return {"line " + std::to_string(line_number_) + ": " + what};
  }

  static bool ParseHeader(std::string_view line, std::string& name, std::string& class_name) {
    if (!line.starts_with("object ")) return false;
    line.remove_prefix(7);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    name = Trim(line.substr(0, colon));
    class_name = Trim(line.substr(colon + 1));
    return IsName(name) && IsName(class_name);
  }

  // Reads properties and nested objects up to the matching "end".
  rtl::Result<> ReadBody(TComponent& target, const std::string& class_name, TWinControl* holder) {
    std::string_view line;
    while (NextLine(line)) {
      if (line == "end") return {};
      if (line.starts_with("object ")) {
        if (rtl::Result<> child = ReadChild(line, holder); !child) return child;
        continue;
      }
      // Only the first '=' splits, so a quoted text may hold others: Caption = 'a=b' keeps a=b.
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) return Fail("expected 'Property = value'");
      const std::string_view property = Trim(line.substr(0, eq));
      const PropertySetter* setter = FindProperty(class_name, property);
      if (!setter) return Fail(class_name + " has no property " + std::string(property));
      rtl::Result<PropertyValue> value = ParseValue(Trim(line.substr(eq + 1)));
      if (!value) return Fail(value.error().text + " for " + std::string(property));
      if (IsShownText(property, *value)) value->text = rtl::Translated(value->text);
      if (const rtl::Result<> set = (*setter)(target, *value, form_); !set)
        return Fail(std::string(property) + ": " + set.error().text);
    }
    return Fail("missing 'end'");
  }

  rtl::Result<> ReadChild(std::string_view line, TWinControl* holder) {
    std::string name, class_name;
    if (!ParseHeader(line, name, class_name)) return Fail("expected 'object Name: TClass'");
    const ClassInfo* info = FindClass(class_name);
    // A class registered without a create function fails just as an unregistered one does.
    if (!info || !info->create) return Fail("unknown class " + class_name);
    TComponent* child = info->create(&form_);
    child->SetName(name);
    auto* control = dynamic_cast<TControl*>(child);
    // The parent is set before the body is read, so the child's properties are applied with it
    // already in place.
    if (control && holder) control->SetParent(holder);
    auto* child_holder = dynamic_cast<TWinControl*>(child);
    // A child that is no TWinControl passes its own holder down, so controls nested in it go to
    // the nearest enclosing TWinControl.
    return ReadBody(*child, class_name, child_holder ? child_holder : holder);
  }

  TForm& form_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_number_ = 0;
};

}  // namespace

rtl::Result<> ReadForm(TForm& form, std::string_view text) {
  return Reader(form, text).Read();
}

}  // namespace vcl
