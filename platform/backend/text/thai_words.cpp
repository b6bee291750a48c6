#include "platform/backend/text/thai_words.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <string>

#include "platform/rtl/loaded_library.h"

namespace backend::text {
namespace {

// libthai (and the dictionary it reads, half a megabyte) is loaded on the
// first Thai text, so that a start showing none maps neither.
struct Thai : rtl::LoadedLibrary {
  Thai() : rtl::LoadedLibrary("libthai.so.0") {
    if (Complete()) breaker = th_brk_new(nullptr);  // the installed dictionary
  }
  TOLVEN_LIBRARY_FUNCTION(th_brk_new);
  TOLVEN_LIBRARY_FUNCTION(th_brk_wc_find_breaks);
  ThBrk* breaker = nullptr;  // stays for the process, as the library does
};

// Positions (from 1 to the end) before which a word of `letters` begins.
std::vector<int> WordStarts(std::u32string_view letters) {
  const Thai& thai = rtl::Loaded<Thai>();
  if (!thai.breaker || letters.empty()) return {};
  static_assert(sizeof(thwchar_t) == sizeof(char32_t));
  const std::u32string text(letters);  // terminated, as libthai reads it
  std::vector<int> starts(letters.size());
  const int found = thai.th_brk_wc_find_breaks(
      thai.breaker, reinterpret_cast<const thwchar_t*>(text.c_str()), starts.data(), starts.size());
  starts.resize(std::size_t(found < 0 ? 0 : found));
  return starts;
}

}  // namespace

bool IsThai(char32_t code) { return code >= 0x0E01 && code <= 0x0E5B; }

void LoadThaiDictionary() { rtl::Loaded<Thai>(); }

void MarkThaiWordEnds(std::u32string_view paragraph, std::vector<bool>& break_after) {
  for (std::size_t begin = 0; begin < paragraph.size();) {
    if (!IsThai(paragraph[begin])) {
      ++begin;
      continue;
    }
    std::size_t end = begin;
    while (end < paragraph.size() && IsThai(paragraph[end])) ++end;
    for (const int start : WordStarts(paragraph.substr(begin, end - begin)))
      if (start > 0 && begin + std::size_t(start) < end)
        break_after[begin + std::size_t(start) - 1] = true;
    begin = end;
  }
}

}  // namespace backend::text
