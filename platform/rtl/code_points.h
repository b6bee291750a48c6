#pragma once
// Texts to code points and back: UTF-8, and the single-byte Windows-1252 the
// program's first data files were written in. The one place where a text
// changes its encoding; Latin-1, which X uses, is code point = byte.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// The byte length of the well-formed UTF-8 sequence that `text` starts with;
// 0 when it starts with none (a stray or cut-short byte, an overlong form, a
// surrogate, a value above U+10FFFF) or is empty.
std::size_t Utf8SequenceLength(std::string_view text);

// The code points of `text`; nothing unless all of it is well-formed UTF-8.
std::optional<std::u32string> FromUtf8(std::string_view text);

// Each byte's Windows-1252 character; the five bytes it leaves undefined keep
// their own value, as Windows maps them.
std::u32string FromWindows1252(std::string_view bytes);

// `codes` are Unicode scalar values (no surrogates, none above U+10FFFF).
std::string ToUtf8(std::u32string_view codes);

}  // namespace rtl
