// transform-origin and transform-box (CSS Transforms): the point a transform turns and scales
// about, in a reference box of the element. SVG elements have no CSS layout box, so the initial
// origin is 0 0 and the initial box the nearest viewport's, which leaves a transform as SVG 1.1
// applies it.
#pragma once

#include <string_view>

namespace korvane {

// One coordinate of the origin: a length in user units plus a share of the reference box's
// size (left and top are 0, center one half, a percentage its hundredth).
struct OriginOffset {
  double length = 0;
  double share = 0;
};

struct TransformOrigin {
  OriginOffset x, y;
};

// content-box and border-box are fill-box and stroke-box on an element without a layout box.
enum class TransformBox { kViewBox, kFillBox, kStrokeBox };

// The value as CSS writes it: one to three of lengths, percentages and keywords (the third,
// a depth, is read and left out). em and ex are of fontSize. False for anything else.
bool ParseTransformOrigin(std::string_view value, double fontSize, TransformOrigin& origin);
bool ParseTransformBox(std::string_view value, TransformBox& box);

}  // namespace korvane
