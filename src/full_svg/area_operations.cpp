#include "full_svg/area_operations.h"

#include "geometry/clipping_failure.h"

namespace korvane {

namespace {

// The clipping library copies its input when it is added, so area may alias either input.
// Adding throws for a coordinate beyond its range; that must not leave this function. Its
// execution reports failure for input without area too, which is no failure but an empty
// result; with input, a failure raises ClippingFailure.
bool Combine(const FixedOutline& subject, const FixedOutline* clip, ClipperLib::ClipType type,
             ClipperLib::PolyFillType rule, FixedOutline& area) {
  ClipperLib::Clipper clipper;
  bool anyAdded = false;
  try {
    anyAdded = clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    if (clip != nullptr) anyAdded = clipper.AddPaths(*clip, ClipperLib::ptClip, true) || anyAdded;
  } catch (const ClipperLib::clipperException&) {
    area.clear();
    return false;
  }
  area.clear();
  if (!anyAdded) return true;
  ExecuteClipping(clipper, type, area, rule, rule);
  return true;
}

}  // namespace

bool NormaliseArea(const FixedOutline& contours, FillRule rule, FixedOutline& area) {
  return Combine(contours, nullptr, ClipperLib::ctUnion,
                 rule == FillRule::kEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero,
                 area);
}

bool IntersectAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Combine(first, &second, ClipperLib::ctIntersection, ClipperLib::pftNonZero, area);
}

bool UniteAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Combine(first, &second, ClipperLib::ctUnion, ClipperLib::pftNonZero, area);
}

bool SubtractAreas(const FixedOutline& first, const FixedOutline& second, FixedOutline& area) {
  return Combine(first, &second, ClipperLib::ctDifference, ClipperLib::pftNonZero, area);
}

}  // namespace korvane
