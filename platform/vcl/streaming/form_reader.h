#pragma once
// Form descriptions: the text that lays out a form. A tree of objects, each
// with its name, class and stored properties, applied in the order they are
// written (the order matters: a later property may depend on an earlier
// one). Nested objects are made by class name, owned by the form and, when
// they are controls inside a control that holds others, placed in it. The
// texts a user reads (Caption, Hint) are given in the user's language
// (platform/rtl/translation.h); the descriptions themselves stay English.
//
//   object Form1: TForm1
//     ClientWidth = 410
//     Hint = 'first line@second line'    (strings in single quotes, '' for ')
//     BorderIcons = []                   (sets in brackets)
//     OnCreate = FormCreate              (names: enumerations, True/False, handlers)
//     object Panel1: TPanel
//       Align = alClient
//     end
//   end
#include <string_view>

#include "platform/rtl/result.h"

namespace vcl {

class TForm;

// Reads `text` onto `form`; fails with what is wrong and on which line.
rtl::Result<> ReadForm(TForm& form, std::string_view text);

}  // namespace vcl
