#pragma once
// Texts reach the screen as characters: the bytes of a valid UTF-8 text are
// read as UTF-8, any other text as Windows-1252, the code page the program's
// data files were first written in.
#include <string>
#include <string_view>

namespace rtl {

std::u32string DecodeText(std::string_view bytes);

// The same text in UTF-8, for what reads texts only so (assistive technology):
// as it is when valid, else from Windows-1252.
std::string TextAsUtf8(std::string_view bytes);

}  // namespace rtl
