// Counting why elements produced no shape, for the message of a drawing with no shape at all.
#pragma once

#include <string>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// Reasons for forms of SVG that the subset does not read, which the diagnostics give a hint.
constexpr char kUnreadablePathData[] = "path elements with unreadable path data";
constexpr char kUnreadablePolygonPoints[] = "polygon elements with unreadable points";
constexpr char kRectWithoutAttributes[] = "rect elements without x, y, width or height";
constexpr char kCircleWithoutAttributes[] = "circle elements without cx, cy or r";

// The phrase for an element whose coordinates have no fixed-point form.
inline std::string OutOfRangePhrase(const std::string& elementName) {
  return elementName + " elements with coordinates out of range";
}

// False when any coordinate has no fixed-point form (not finite, or too large for the
// clipping library): the element is then rejected whole.
bool AllHaveFixedForm(const std::vector<PointD>& points);

}  // namespace korvane
