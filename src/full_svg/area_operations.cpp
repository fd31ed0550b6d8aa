#include "full_svg/area_operations.h"

#include "geometry/clipping.h"

namespace korvane {

bool NormaliseArea(const FixedOutline& contours, FillRule rule, FixedOutline& area) {
  const ClipperLib::PolyFillType fill =
      rule == FillRule::kEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
  return Clip(ClipOperation{ClipperLib::ctUnion, fill, fill}, {&contours}, {}, area);
}

bool IntersectAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Clip(ClipOperation{ClipperLib::ctIntersection}, {&first}, {&second}, area);
}

bool UniteAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Clip(ClipOperation{ClipperLib::ctUnion}, {&first}, {&second}, area);
}

bool SubtractAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Clip(ClipOperation{ClipperLib::ctDifference}, {&first}, {&second}, area);
}

}  // namespace korvane
