#pragma once
// Texts reach the screen as characters: the bytes of a valid UTF-8 text are
// read as UTF-8, any other text as Windows-1252, the code page the program's
// data files were first written in.
#include <string>
#include <string_view>

namespace rtl {

std::u32string DecodeText(std::string_view bytes);

}  // namespace rtl
