// How the characters of vertical text stand: the orientation properties as the cascade reads
// them, and which characters stand upright in mixed orientation.
#pragma once

#include <string_view>

#include "full_svg/style.h"
#include "full_svg/style_properties.h"

namespace korvane {

// text-orientation, and SVG 1.1's glyph-orientation-vertical that it replaces (auto is mixed,
// 0deg upright, 90deg sideways).
bool ReadTextOrientation(std::string_view value, const PropertyContext& context,
                         ComputedStyle& style);
bool ReadGlyphOrientationVertical(std::string_view value, const PropertyContext& context,
                                  ComputedStyle& style);

// Characters whose vertical orientation (Unicode's) is upright, or upright in a vertical form
// the font may give: ideographs, kana, Hangul, fullwidth forms and the symbols set with them.
// The others are turned a quarter clockwise in mixed text.
bool StandsUprightInVerticalText(char32_t code);

}  // namespace korvane
