/*
 * Decides whether a text may be divided between two neighbouring code points. IsClusterBoundary
 * looks at the code points on both sides of a position and applies its rules in order, the first
 * match deciding; IsClusterExtender answers for the later of the two, by arithmetic for the Indic
 * blocks and by table for the rest. Nothing is stored between calls, so a caller can step an index
 * back until it meets a boundary, as ShortString does.
 */
#include "platform/rtl/graphemes.h"

#include <array>

#include "platform/rtl/code_points.h"

namespace rtl {
namespace {

// Combining marks and spacing marks outside the Indic blocks, sorted.
constexpr std::array kExtenders = {
    CodeRange{0x0300, 0x036F},   CodeRange{0x0483, 0x0489},   CodeRange{0x0591, 0x05BD},
    CodeRange{0x05BF, 0x05BF},   CodeRange{0x05C1, 0x05C2},   CodeRange{0x05C4, 0x05C5},
    CodeRange{0x05C7, 0x05C7},   CodeRange{0x0610, 0x061A},   CodeRange{0x064B, 0x065F},
    CodeRange{0x0670, 0x0670},   CodeRange{0x06D6, 0x06DC},   CodeRange{0x06DF, 0x06E4},
    CodeRange{0x06E7, 0x06E8},   CodeRange{0x06EA, 0x06ED},   CodeRange{0x0711, 0x0711},
    CodeRange{0x0730, 0x074A},   CodeRange{0x07A6, 0x07B0},   CodeRange{0x07EB, 0x07F3},
    CodeRange{0x0816, 0x082D},   CodeRange{0x0859, 0x085B},   CodeRange{0x08D3, 0x08E1},
    CodeRange{0x08E3, 0x08FF},   CodeRange{0x0DCA, 0x0DDF},   CodeRange{0x0DF2, 0x0DF3},
    CodeRange{0x0E31, 0x0E31},   CodeRange{0x0E34, 0x0E3A},   CodeRange{0x0E47, 0x0E4E},
    CodeRange{0x0EB1, 0x0EB1},   CodeRange{0x0EB4, 0x0EBC},   CodeRange{0x0EC8, 0x0ECD},
    CodeRange{0x0F18, 0x0F19},   CodeRange{0x0F35, 0x0F35},   CodeRange{0x0F37, 0x0F37},
    CodeRange{0x0F39, 0x0F39},   CodeRange{0x0F3E, 0x0F3F},   CodeRange{0x0F71, 0x0F84},
    CodeRange{0x0F86, 0x0F87},   CodeRange{0x0F8D, 0x0FBC},   CodeRange{0x0FC6, 0x0FC6},
    CodeRange{0x102B, 0x103E},   CodeRange{0x1056, 0x1059},   CodeRange{0x105E, 0x1060},
    CodeRange{0x1062, 0x1064},   CodeRange{0x1067, 0x106D},   CodeRange{0x1071, 0x1074},
    CodeRange{0x1082, 0x108D},   CodeRange{0x108F, 0x108F},   CodeRange{0x109A, 0x109D},
    CodeRange{0x1160, 0x11FF},   CodeRange{0x17B4, 0x17D3},   CodeRange{0x17DD, 0x17DD},
    CodeRange{0x180B, 0x180D},   CodeRange{0x18A9, 0x18A9},   CodeRange{0x1AB0, 0x1AFF},
    CodeRange{0x1DC0, 0x1DFF},   CodeRange{0x200C, 0x200D},   CodeRange{0x20D0, 0x20FF},
    CodeRange{0x2CEF, 0x2CF1},   CodeRange{0x2DE0, 0x2DFF},   CodeRange{0x302A, 0x302F},
    CodeRange{0x3099, 0x309A},   CodeRange{0xA66F, 0xA672},   CodeRange{0xA674, 0xA67D},
    CodeRange{0xA69E, 0xA69F},   CodeRange{0xA6F0, 0xA6F1},   CodeRange{0xA8E0, 0xA8F1},
    CodeRange{0xFB1E, 0xFB1E},   CodeRange{0xFE00, 0xFE0F},   CodeRange{0xFE20, 0xFE2F},
    CodeRange{0xFF9E, 0xFF9F},   CodeRange{0x1F3FB, 0x1F3FF}, CodeRange{0xE0020, 0xE007F},
    CodeRange{0xE0100, 0xE01EF},
};
static_assert(AreSortedRanges(kExtenders));

// The nine Indic blocks from Devanagari to Malayalam share one layout: the
// signs before the letters, the vowel signs and virama after them.
bool IsIndicSign(char32_t code) {
  if (code < 0x0900 || code > 0x0D7F) return false;
  // Blocks are 0x80 code points long and start at multiples of 0x80, so the low seven bits give
  // the place within a block: 0x093F and 0x09BF both give 0x3F, a vowel sign.
  const unsigned offset = code & 0x7F;
  // 0x3D is left out because it is a letter, the avagraha, standing among the signs.
  return offset <= 0x03 || (offset >= 0x3A && offset <= 0x4F && offset != 0x3D) ||
         (offset >= 0x51 && offset <= 0x57) || offset == 0x62 || offset == 0x63;
}

bool IsRegionalIndicator(char32_t code) { return code >= 0x1F1E6 && code <= 0x1F1FF; }

constexpr char32_t kZeroWidthJoiner = 0x200D;

}  // namespace

bool IsClusterExtender(char32_t code) {
  if (IsIndicSign(code)) return true;
  return InRanges(kExtenders, code);
}

bool IsClusterBoundary(std::u32string_view codes, std::size_t i) {
  if (i == 0 || i >= codes.size()) return true;
  const char32_t before = codes[i - 1], code = codes[i];
  // Has to come before the control test, which would part the two.
  if (before == U'\r' && code == U'\n') return false;
  // A control character takes no marks: an accent after a tab starts a cluster of its own.
  if (before < 0x20 || code < 0x20) return true;
  if (IsClusterExtender(code) || before == kZeroWidthJoiner) return false;
  if (IsRegionalIndicator(code) && IsRegionalIndicator(before)) {
    // Flags pair up from the start of the run of indicators.
    std::size_t run = 0;
    while (run < i && IsRegionalIndicator(codes[i - 1 - run])) ++run;
    // run counts the indicators before position i. With four in a row, i = 2 has two before it, a
    // whole flag, and is a boundary; i = 1 and i = 3 have one and three and are not.
    return run % 2 == 0;
  }
  return true;
}

}  // namespace rtl
