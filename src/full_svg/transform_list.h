// Transform lists as SVG and CSS write them: the transform attribute and the transform
// property, read by one grammar.
#pragma once

#include <string_view>

#include "full_svg/affine.h"

namespace korvane {

// matrix, translate, scale, rotate (about a point too), skewX and skewY, and CSS's
// translateX/Y, scaleX/Y and skew, in any letter case. Numbers need no blank between them
// where a sign or a second point ends the first (translate(-10-20), scale(.5.5)), as SVG's
// number grammar and every minifier have it; lengths may carry px and angles deg, rad, grad
// or turn, as the CSS property writes them. "none" and an empty list are no transform.
// False (and transform untouched) for anything else.
bool ParseTransform(std::string_view text, Affine& transform);

}  // namespace korvane
