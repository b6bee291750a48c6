#include "platform/backend/text/line_breaks.h"

#include <linebreak.h>

#include <mutex>

namespace backend::text {

std::vector<bool> BreakOpportunities(std::u32string_view paragraph) {
  static std::once_flag tables;
  std::call_once(tables, init_linebreak);
  std::vector<char> breaks(paragraph.size());
  if (!paragraph.empty())
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(paragraph.data()), paragraph.size(),
                         nullptr, breaks.data());
  std::vector<bool> allowed(paragraph.size(), false);
  for (std::size_t i = 0; i + 1 < paragraph.size(); ++i)
    allowed[i] = breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK;
  return allowed;
}

}  // namespace backend::text
