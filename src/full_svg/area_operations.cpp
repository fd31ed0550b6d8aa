#include "full_svg/area_operations.h"

namespace korvane {

namespace {

FixedOutline Combine(const FixedOutline& subject, const FixedOutline* clip,
                     ClipperLib::ClipType type, ClipperLib::PolyFillType rule) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(subject, ClipperLib::ptSubject, true);
  if (clip != nullptr) clipper.AddPaths(*clip, ClipperLib::ptClip, true);
  FixedOutline result;
  clipper.Execute(type, result, rule, rule);
  return result;
}

}  // namespace

FixedOutline NormaliseArea(const FixedOutline& contours, FillRule rule) {
  return Combine(contours, nullptr, ClipperLib::ctUnion,
                 rule == FillRule::kEvenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
}

FixedOutline IntersectAreas(const FixedOutline& first, const FixedOutline& second) {
  return Combine(first, &second, ClipperLib::ctIntersection, ClipperLib::pftNonZero);
}

FixedOutline UniteAreas(const FixedOutline& first, const FixedOutline& second) {
  return Combine(first, &second, ClipperLib::ctUnion, ClipperLib::pftNonZero);
}

}  // namespace korvane
