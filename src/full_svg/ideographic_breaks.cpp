#include "full_svg/ideographic_breaks.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvane {

namespace {

// Line break class ID (with the Hangul syllables H2 and H3): a line may break on either side.
constexpr std::pair<char32_t, char32_t> kIdeographic[] = {
    {0x2E80, 0x2FFF}, {0x3003, 0x3004},   {0x3006, 0x3007},   {0x3012, 0x3013}, {0x3020, 0x3029},
    {0x3030, 0x303A}, {0x303D, 0x303F},   {0x3042, 0x3042},   {0x3044, 0x3044}, {0x3046, 0x3046},
    {0x3048, 0x3048}, {0x304A, 0x3062},   {0x3064, 0x3082},   {0x3084, 0x3084}, {0x3086, 0x3086},
    {0x3088, 0x308D}, {0x308F, 0x3094},   {0x309F, 0x309F},   {0x30A2, 0x30A2}, {0x30A4, 0x30A4},
    {0x30A6, 0x30A6}, {0x30A8, 0x30A8},   {0x30AA, 0x30C2},   {0x30C4, 0x30E2}, {0x30E4, 0x30E4},
    {0x30E6, 0x30E6}, {0x30E8, 0x30ED},   {0x30EF, 0x30F4},   {0x30F7, 0x30FA}, {0x30FF, 0x30FF},
    {0x3105, 0x31E3}, {0x3200, 0x4DBF},   {0x4E00, 0xA014},   {0xA016, 0xA4CF}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFE30, 0xFE34},   {0xFE45, 0xFE46},   {0xFE49, 0xFE4F}, {0xFF02, 0xFF03},
    {0xFF06, 0xFF07}, {0xFF0A, 0xFF0B},   {0xFF0D, 0xFF0D},   {0xFF0F, 0xFF19}, {0xFF1C, 0xFF1E},
    {0xFF20, 0xFF3A}, {0xFF3C, 0xFF3C},   {0xFF3E, 0xFF5A},   {0xFF5C, 0xFF5C}, {0xFF5E, 0xFF5E},
    {0xFFE2, 0xFFE4}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFD},
};

// Characters that may not start a line (closing punctuation, CL and CP; nonstarters NS and
// the small kana, CJ, taken as NS; EX; IS), nor be parted from what comes before them.
constexpr char32_t kNoBreakBefore[] = {
    U'!',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x3001, 0x3002, 0x3005,
    0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301C, 0x301E, 0x301F,
    0x303B, 0x303C, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
    0x3095, 0x3096, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFE50,
    0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,
    0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
};

// Opening punctuation (OP): a line may not end after it.
constexpr char32_t kNoBreakAfter[] = {
    U'(',   U'[',   U'{',   0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014,
    0x3016, 0x3018, 0x301A, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

// Quotation marks (QU) keep to both neighbours.
constexpr char32_t kQuotation[] = {U'"', U'\'', 0x2018, 0x2019, 0x201C, 0x201D};

bool IsIdeographic(char32_t code) {
  const auto range = std::upper_bound(
      std::begin(kIdeographic), std::end(kIdeographic), code,
      [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
  return range != std::begin(kIdeographic) && code <= std::prev(range)->second;
}

template <std::size_t N>
bool IsIn(const char32_t (&sorted)[N], char32_t code) {
  return std::binary_search(std::begin(sorted), std::end(sorted), code);
}

// East Asian text, where lines break without spaces: the ideographs, kana and Hangul, and the
// punctuation of CJK and fullwidth forms that the rules below keep to their neighbours.
bool IsEastAsian(char32_t code) {
  return IsIdeographic(code) || (code >= 0x3000 && code <= 0x30FF) ||
         (code >= 0xFE30 && code <= 0xFE6F) || (code >= 0xFF00 && code <= 0xFFEF);
}

// Spaces, controls and combining marks, which the line breaking of spaces or of the character
// before them decides.
bool BreaksElsewhere(char32_t code) {
  return code <= U' ' || code == 0xA0 || code == 0x3000 || (code >= 0x0300 && code <= 0x036F) ||
         (code >= 0x3099 && code <= 0x309A) || (code >= 0xFE00 && code <= 0xFE0F) ||
         (code >= 0x200B && code <= 0x200D) || code == 0x2060 || code == 0xFEFF;
}

}  // namespace

bool BreaksBetweenIdeographic(char32_t before, char32_t after) {
  if (!IsEastAsian(before) && !IsEastAsian(after)) return false;
  if (BreaksElsewhere(before) || BreaksElsewhere(after)) return false;
  if (IsIn(kQuotation, before) || IsIn(kQuotation, after)) return false;
  return !IsIn(kNoBreakBefore, after) && !IsIn(kNoBreakAfter, before);
}

}  // namespace korvane
