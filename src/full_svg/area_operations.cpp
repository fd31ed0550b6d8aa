#include "full_svg/area_operations.h"

#include <utility>

#include "geometry/clipping.h"
#include "geometry/convex_area.h"

namespace korvane {

namespace {

// Outlines with teeth along x (a long wavy path, a comb) go to the library with x and y
// swapped, where its sweep meets a few of their edges at a time instead of all of them: a
// path of 100,000 waves took minutes.
constexpr bool kSweepCheaperAxis = true;

}  // namespace

bool NormaliseArea(const FixedOutline& contours, FillRule rule, FixedOutline& area) {
  // Most fills are rects, circles and other convex contours. One such contour winds once
  // everywhere inside, so both rules fill the same, and the library would only hand it back
  // turned and started its way.
  if (contours.size() == 1) {
    FixedOutline convex;
    if (ConvexContourArea(contours[0], convex)) {
      area = std::move(convex);
      return true;
    }
  }
  const ClipperLib::PolyFillType fill =
      rule == FillRule::kEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
  return Clip(ClipOperation{ClipperLib::ctUnion, fill, fill, kSweepCheaperAxis}, {&contours}, {},
              area);
}

bool IntersectAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Clip(ClipOperation{ClipperLib::ctIntersection, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero, kSweepCheaperAxis},
              {&first}, {&second}, area);
}

bool UniteAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Clip(ClipOperation{ClipperLib::ctUnion, ClipperLib::pftNonZero, ClipperLib::pftNonZero,
                            kSweepCheaperAxis},
              {&first}, {&second}, area);
}

bool SubtractAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Clip(ClipOperation{ClipperLib::ctDifference, ClipperLib::pftNonZero,
                            ClipperLib::pftNonZero, kSweepCheaperAxis},
              {&first}, {&second}, area);
}

}  // namespace korvane
