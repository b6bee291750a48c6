#include "platform/vcl/streaming/standard_classes.h"

#include "platform/vcl/controls/bevel.h"
#include "platform/vcl/controls/check_box.h"
#include "platform/vcl/controls/image.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/panel.h"
#include "platform/vcl/controls/shape.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/samples/Mbhint.h"
#include "platform/vcl/samples/Spin.h"
#include "platform/vcl/streaming/property_setters.h"
#include "platform/vcl/timer.h"

namespace vcl {
namespace {

using namespace setters;

PictureSource& Pictures() {
  static PictureSource source;
  return source;
}

// A colour: a number ($00BBGGRR) or one of the names the library defines.
template <class T, class F>
PropertySetter Colour(F set) {
  static const std::pair<const char*, TColor> kNames[] = {
      {"clBlack", clBlack},     {"clMaroon", clMaroon},   {"clGreen", clGreen},
      {"clOlive", clOlive},     {"clNavy", clNavy},       {"clPurple", clPurple},
      {"clTeal", clTeal},       {"clGray", clGray},       {"clSilver", clSilver},
      {"clRed", clRed},         {"clLime", clLime},       {"clYellow", clYellow},
      {"clBlue", clBlue},       {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
      {"clWhite", clWhite},     {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
      {"clWindowText", clWindowText}, {"clWindowFrame", clWindowFrame},
  };
  return [set](TComponent& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (v.kind == PropertyValue::Kind::Number) {
      set(static_cast<T&>(c), TColor(v.number));
      return {};
    }
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Name); !kind) return kind;
    for (const auto& [name, colour] : kNames)
      if (v.text == name) {
        set(static_cast<T&>(c), colour);
        return {};
      }
    return rtl::Error{"unknown colour " + v.text};
  };
}

// The font properties of a class with a TFont reached through `font`.
template <class T, class F>
void AddFont(ClassInfo& info, F font) {
  info.properties["Font.Name"] = Text<T>([font](T& c, const std::string& s) { font(c).Name = s; });
  info.properties["Font.Height"] = Number<T>([font](T& c, long long n) { font(c).Height = int(n); });
  info.properties["Font.Color"] = Colour<T>([font](T& c, TColor k) { font(c).Color = k; });
  info.properties["Font.Style"] = Flags<T>(
      {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}},
      [font](T& c, unsigned s) { font(c).Style = s; });
}

ClassInfo Control() {
  ClassInfo info{.name = "TControl"};
  auto& p = info.properties;
  p["Left"] = Number<TControl>([](TControl& c, long long n) { c.SetLeft(int(n)); });
  p["Top"] = Number<TControl>([](TControl& c, long long n) { c.SetTop(int(n)); });
  p["Width"] = Number<TControl>([](TControl& c, long long n) { c.SetWidth(int(n)); });
  p["Height"] = Number<TControl>([](TControl& c, long long n) { c.SetHeight(int(n)); });
  p["Visible"] = Bool<TControl>([](TControl& c, bool b) { c.SetVisible(b); });
  p["Hint"] = Text<TControl>([](TControl& c, const std::string& s) { c.Hint = s; });
  p["ShowHint"] = Bool<TControl>([](TControl& c, bool b) { c.ShowHint = b, c.ParentShowHint = false; });
  p["ParentShowHint"] = Bool<TControl>([](TControl& c, bool b) { c.ParentShowHint = b; });
  p["Tag"] = Number<TControl>([](TControl& c, long long n) { c.Tag = int(n); });
  p["TabOrder"] = Number<TControl>([](TControl& c, long long n) { c.TabOrder = int(n); });
  p["Color"] = Colour<TControl>([](TControl& c, TColor k) { c.Color = k; });
  p["Align"] = Choice<TControl, TAlign>({{"alNone", TAlign::alNone}, {"alClient", TAlign::alClient}},
                                        [](TControl& c, TAlign a) { c.SetAlign(a); });
  AddFont<TControl>(info, [](TControl& c) -> TFont& {
    c.ParentFont = false;
    return c.Font;
  });
  return info;
}

ClassInfo Form() {
  ClassInfo info{.name = "TForm", .parent = "TControl"};
  auto& p = info.properties;
  p["ClientWidth"] = Number<TForm>([](TForm& f, long long n) { f.SetClientWidth(int(n)); });
  p["ClientHeight"] = Number<TForm>([](TForm& f, long long n) { f.SetClientHeight(int(n)); });
  p["Caption"] = Text<TForm>([](TForm& f, const std::string& s) { f.Caption = s; });
  p["BorderStyle"] = Choice<TForm, TFormBorderStyle>(
      {{"bsNone", TFormBorderStyle::bsNone},
       {"bsSingle", TFormBorderStyle::bsSingle},
       {"bsDialog", TFormBorderStyle::bsDialog}},
      [](TForm& f, TFormBorderStyle s) { f.BorderStyle = s; });
  p["BorderIcons"] = Flags<TForm>(
      {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}},
      [](TForm& f, unsigned s) { f.BorderIcons = s; });
  p["FormStyle"] = Choice<TForm, TFormStyle>(
      {{"fsNormal", TFormStyle::fsNormal}, {"fsStayOnTop", TFormStyle::fsStayOnTop}},
      [](TForm& f, TFormStyle s) { f.FormStyle = s; });
  p["Position"] = Choice<TForm, TPosition>(
      {{"poDesigned", TPosition::poDesigned}, {"poScreenCenter", TPosition::poScreenCenter}},
      [](TForm& f, TPosition s) { f.Position = s; });
  p["KeyPreview"] = Bool<TForm>([](TForm& f, bool b) { f.KeyPreview = b; });
  p["HelpContext"] = Number<TForm>([](TForm& f, long long n) { f.HelpContext = int(n); });
  p["OnCreate"] = Handler(&TForm::OnCreate);
  p["OnKeyDown"] = Handler(&TForm::OnKeyDown);
  p["OnClose"] = Handler(&TForm::OnClose);
  return info;
}

ClassInfo Panel() {
  ClassInfo info{.name = "TPanel", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TPanel(owner); }};
  auto& p = info.properties;
  const std::initializer_list<std::pair<const char*, TPanelBevel>> bevels = {
      {"bvNone", TPanelBevel::bvNone},
      {"bvLowered", TPanelBevel::bvLowered},
      {"bvRaised", TPanelBevel::bvRaised}};
  p["BevelInner"] = Choice<TPanel, TPanelBevel>(bevels, [](TPanel& c, TPanelBevel b) { c.BevelInner = b; });
  p["BevelOuter"] = Choice<TPanel, TPanelBevel>(bevels, [](TPanel& c, TPanelBevel b) { c.BevelOuter = b; });
  p["BevelWidth"] = Number<TPanel>([](TPanel& c, long long n) { c.BevelWidth = int(n); });
  p["BorderWidth"] = Number<TPanel>([](TPanel& c, long long n) { c.BorderWidth = int(n); });
  p["BorderStyle"] = Choice<TPanel, TBorderStyle>(
      {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}},
      [](TPanel& c, TBorderStyle s) { c.SetBorderStyle(s); });
  return info;
}

ClassInfo Image() {
  ClassInfo info{.name = "TImage", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TImage(owner); }};
  auto& p = info.properties;
  p["AutoSize"] = Bool<TImage>([](TImage& c, bool b) { c.SetAutoSize(b); });
  p["Center"] = Bool<TImage>([](TImage& c, bool b) { c.Center = b; });
  p["OnClick"] = Handler(&TImage::OnClick);
  p["Picture"] = [](TComponent& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
    if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Text); !kind) return kind;
    const std::optional<IndexedImage> picture = Pictures() ? Pictures()(v.text) : std::nullopt;
    if (!picture) return rtl::Error{"no picture " + v.text};
    static_cast<TImage&>(c).Picture().LoadFromIndexed(*picture);
    return {};
  };
  return info;
}

ClassInfo Label() {
  ClassInfo info{.name = "TLabel", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TLabel(owner); }};
  auto& p = info.properties;
  p["Caption"] = Text<TLabel>([](TLabel& c, const std::string& s) { c.SetCaption(s); });
  p["AutoSize"] = Bool<TLabel>([](TLabel& c, bool b) { c.SetAutoSize(b); });
  p["WordWrap"] = Bool<TLabel>([](TLabel& c, bool b) { c.WordWrap = b; });
  p["Transparent"] = Bool<TLabel>([](TLabel& c, bool b) { c.Transparent = b; });
  p["ShowAccelChar"] = Bool<TLabel>([](TLabel& c, bool b) { c.ShowAccelChar = b; });
  p["Alignment"] = Choice<TLabel, TAlignment>(
      {{"taLeftJustify", TAlignment::taLeftJustify},
       {"taRightJustify", TAlignment::taRightJustify},
       {"taCenter", TAlignment::taCenter}},
      [](TLabel& c, TAlignment a) { c.Alignment = a; });
  return info;
}

ClassInfo Shape() {
  ClassInfo info{.name = "TShape", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TShape(owner); }};
  auto& p = info.properties;
  p["Shape"] = Choice<TShape, TShapeType>({{"stRectangle", TShapeType::stRectangle}},
                                          [](TShape& c, TShapeType s) { c.Shape = s; });
  p["Pen.Color"] = Colour<TShape>([](TShape& c, TColor k) { c.Pen.Color = k; });
  p["Pen.Width"] = Number<TShape>([](TShape& c, long long n) { c.Pen.Width = int(n); });
  p["Brush.Color"] = Colour<TShape>([](TShape& c, TColor k) { c.Brush.Color = k; });
  p["Brush.Style"] = Choice<TShape, TBrushStyle>({{"bsSolid", bsSolid}, {"bsClear", bsClear}},
                                                 [](TShape& c, TBrushStyle s) { c.Brush.Style = s; });
  return info;
}

ClassInfo Timer() {
  ClassInfo info{.name = "TTimer",
                 .create = [](TComponent* owner) { return new TTimer(owner); }};
  auto& p = info.properties;
  p["Enabled"] = Bool<TTimer>([](TTimer& c, bool b) { c.SetEnabled(b); });
  p["Interval"] = Number<TTimer>([](TTimer& c, long long n) { c.SetInterval(std::uint16_t(n)); });
  p["OnTimer"] = Handler(&TTimer::OnTimer);
  return info;
}

ClassInfo Bevel() {
  ClassInfo info{.name = "TBevel", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TBevel(owner); }};
  auto& p = info.properties;
  p["Shape"] = Choice<TBevel, TBevelShape>(
      {{"bsTopLine", TBevelShape::bsTopLine}, {"bsLeftLine", TBevelShape::bsLeftLine}},
      [](TBevel& c, TBevelShape s) { c.Shape = s; });
  p["Style"] = Choice<TBevel, TBevelStyle>(
      {{"bsLowered", TBevelStyle::bsLowered}, {"bsRaised", TBevelStyle::bsRaised}},
      [](TBevel& c, TBevelStyle s) { c.Style = s; });
  return info;
}

ClassInfo CheckBox() {
  ClassInfo info{.name = "TCheckBox", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TCheckBox(owner); }};
  auto& p = info.properties;
  p["Caption"] = Text<TCheckBox>([](TCheckBox& c, const std::string& s) { c.Caption = s; });
  p["Checked"] = Bool<TCheckBox>([](TCheckBox& c, bool b) { c.SetChecked(b); });
  p["OnClick"] = Handler(&TCheckBox::OnClick);
  return info;
}

ClassInfo SpinEdit() {
  ClassInfo info{.name = "TSpinEdit", .parent = "TControl",
                 .create = [](TComponent* owner) { return new TSpinEdit(owner); }};
  auto& p = info.properties;
  p["MinValue"] = Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.MinValue = std::int32_t(n); });
  p["MaxValue"] = Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.MaxValue = std::int32_t(n); });
  p["Increment"] = Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.Increment = std::int32_t(n); });
  p["Value"] = Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.SetValue(std::int32_t(n)); });
  p["OnChange"] = Handler(&TSpinEdit::OnChange);
  return info;
}

// The quote window keeps its multi-line hint component at its defaults.
ClassInfo MBHint() {
  return {.name = "TMBHint", .create = [](TComponent* owner) { return new TMBHint(owner); }};
}

}  // namespace

std::vector<ClassInfo> StandardClasses() {
  std::vector<ClassInfo> classes;
  for (auto make : {Control, Form, Panel, Image, Label, Shape, Timer, Bevel, CheckBox, SpinEdit,
                     MBHint})
    classes.push_back(make());
  return classes;
}

void SetPictureSource(PictureSource source) { Pictures() = std::move(source); }

}  // namespace vcl
