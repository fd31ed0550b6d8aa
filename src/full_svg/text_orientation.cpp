#include "full_svg/text_orientation.h"

#include <utility>

#include "full_svg/code_point_ranges.h"
#include "full_svg/style_text.h"
#include "full_svg/text_style.h"

namespace korvane {

namespace {

// The ranges Unicode's Vertical_Orientation gives U, Tu or Tr (the others are R), merged
// where they touch and left coarse within blocks that are almost all one way.
constexpr CodePointRange kUpright[] = {
    {0x00A7, 0x00A7}, {0x00A9, 0x00A9}, {0x00AE, 0x00AE},   {0x00B1, 0x00B1},   {0x00BC, 0x00BE},
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x02EA, 0x02EB},   {0x1100, 0x11FF},   {0x1401, 0x167F},
    {0x18B0, 0x18FF}, {0x2016, 0x2016}, {0x2020, 0x2021},   {0x2030, 0x2031},   {0x203B, 0x203C},
    {0x2042, 0x2042}, {0x2047, 0x2049}, {0x2051, 0x2051},   {0x20DD, 0x20E0},   {0x20E2, 0x20E4},
    {0x2100, 0x2101}, {0x2103, 0x2109}, {0x210F, 0x210F},   {0x2113, 0x2114},   {0x2116, 0x2117},
    {0x211E, 0x2123}, {0x2125, 0x2125}, {0x2127, 0x2127},   {0x2129, 0x2129},   {0x212E, 0x212E},
    {0x2135, 0x213F}, {0x2145, 0x214A}, {0x214C, 0x214D},   {0x214F, 0x2189},   {0x218C, 0x218F},
    {0x221E, 0x221E}, {0x2234, 0x2235}, {0x2300, 0x2307},   {0x230C, 0x231F},   {0x2322, 0x232B},
    {0x237D, 0x239A}, {0x23BE, 0x23CD}, {0x23CF, 0x23CF},   {0x23D1, 0x23DB},   {0x23E2, 0x2422},
    {0x2424, 0x24FF}, {0x25A0, 0x2619}, {0x2620, 0x2767},   {0x2776, 0x2793},   {0x2B12, 0x2B2F},
    {0x2B50, 0x2B59}, {0x2BB8, 0x2BFF}, {0x2E80, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7FF},
    {0xE000, 0xFAFF}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE48},   {0xFE50, 0xFE57},   {0xFE5F, 0xFE62},
    {0xFE67, 0xFE6F}, {0xFF01, 0xFF0C}, {0xFF0E, 0xFF1B},   {0xFF1F, 0xFF60},   {0xFFE0, 0xFFE7},
    {0xFFF0, 0xFFF8}, {0xFFFC, 0xFFFD}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFD},
};

bool ReadOrientation(std::string_view value,
                     std::initializer_list<std::pair<std::string_view, TextOrientation>> values,
                     ComputedStyle& style) {
  for (const auto& [name, orientation] : values)
    if (EqualsIgnoringCase(value, name)) {
      style.text.textOrientation = orientation;
      return true;
    }
  return false;
}

}  // namespace

bool ReadTextOrientation(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ReadOrientation(value,
                         {{"mixed", TextOrientation::kMixed},
                          {"upright", TextOrientation::kUpright},
                          {"sideways", TextOrientation::kSideways},
                          {"sideways-right", TextOrientation::kSideways}},
                         style);
}

bool ReadGlyphOrientationVertical(std::string_view value, const PropertyContext&,
                                  ComputedStyle& style) {
  return ReadOrientation(value,
                         {{"auto", TextOrientation::kMixed},
                          {"0", TextOrientation::kUpright},
                          {"0deg", TextOrientation::kUpright},
                          {"90", TextOrientation::kSideways},
                          {"90deg", TextOrientation::kSideways}},
                         style);
}

bool StandsUprightInVerticalText(char32_t code) {
  return InCodePointRanges(kUpright, code);
}

}  // namespace korvane
