// Justified lines of flowed text as Inkscape 1.x sets them: every line of a paragraph but its
// last grows to the width it was broken for, the extra shared equally by its spaces (a line
// without a space keeps its width). Inkscape's older flowed text asks for justification and
// a first-line indent in its own layoutOptions attribute.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "full_svg/style.h"
#include "full_svg/style_properties.h"
#include "full_svg/text_layout.h"

class TiXmlElement;

namespace korvane {

// text-align: justify, or another value (start, end, left, right, center, match-parent).
bool ReadTextAlign(std::string_view value, const PropertyContext& context, ComputedStyle& style);

// inkscape:layoutOptions on a flowRoot: "justification:true" justifies where no text-align is
// given, "par-indent:10" indents the first line of each paragraph by that many user units.
struct LayoutOptions {
  bool justify = false;
  double paragraphIndent = 0;
};
LayoutOptions ReadLayoutOptions(const TiXmlElement& flowRoot);

// Widens characters [begin, end) by `extra` user units, shared by the spaces among them;
// false (and nothing moved) when there are none.
bool SpreadOverSpaces(std::vector<TextCharacter>& characters, std::size_t begin, std::size_t end,
                      double extra);

}  // namespace korvane
