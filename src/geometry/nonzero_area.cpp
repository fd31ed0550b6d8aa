#include "geometry/nonzero_area.h"

#include <algorithm>

#include "geometry/clipping.h"
#include "geometry/convex_area.h"
#include "geometry/fixed_box.h"

namespace korvane {

namespace {

// A rectangle one unit outside the outline's bounds (within the library's range), turning
// the way that the library counts as winding +1 inside.
FixedContour FrameAround(const FixedOutline& outline) {
  const FixedBox box = BoundingBox(outline);
  const auto grow = [](std::int64_t value, std::int64_t step) {
    return std::clamp<std::int64_t>(value + step, -kFixedLimit, kFixedLimit);
  };
  const std::int64_t left = grow(box.minX, -1), right = grow(box.maxX, 1);
  const std::int64_t bottom = grow(box.minY, -1), top = grow(box.maxY, 1);
  FixedContour frame = {FixedPoint(left, bottom), FixedPoint(right, bottom), FixedPoint(right, top),
                        FixedPoint(left, top)};
  if (!ClipperLib::Orientation(frame)) std::reverse(frame.begin(), frame.end());
  return frame;
}

// True when the outline winds `sign` times or more (sign +2 or -2) around some area: the
// frame, turned against that sign, shifts every winding inside it by one toward zero, so
// the library's positive (negative) rule keeps exactly the area that wound 2 (-2) or more.
// False when the library refuses the outline.
bool WindsTwiceSomewhere(const FixedOutline& outline, const FixedContour& frame, int sign,
                         bool& windsTwice) {
  FixedOutline against = {frame};
  if (sign > 0) std::reverse(against[0].begin(), against[0].end());
  const ClipperLib::PolyFillType fill =
      sign > 0 ? ClipperLib::pftPositive : ClipperLib::pftNegative;
  // Only whether the area is empty counts, which the sweep's axes do not change.
  FixedOutline area;
  const ClipOperation unite{ClipperLib::ctUnion, fill, fill, true};
  if (!Clip(unite, {&outline, &against}, {}, area)) return false;
  windsTwice = !area.empty();
  return true;
}

}  // namespace

bool NormaliseNonZero(const FixedOutline& outline, FixedOutline& normalised) {
  normalised.clear();
  // Most shapes of a large drawing are rects, circles and other convex contours, whose area
  // the library would only hand back turned and started its way.
  if (outline.size() == 1 && ConvexContourArea(outline[0], normalised)) return true;
  const ClipOperation unite{ClipperLib::ctUnion, ClipperLib::pftNonZero, ClipperLib::pftNonZero,
                            true};
  return Clip(unite, {&outline}, {}, normalised);
}

bool NonZeroAreaExceedsOddArea(const FixedOutline& outline) {
  // The two rules differ exactly where the winding is 2 or more, or -2 or less: everywhere
  // else both fill where it is odd (1 or -1) and leave it empty where it is 0. Asking for
  // those areas directly keeps every edge single; the difference of the outline with
  // itself, the plain way to ask, hands the library every edge twice, and on many
  // overlapping collinear edges (triangles shifted along one base line) its joining of
  // common edges took minutes.
  if (BoundingBox(outline).Empty()) return false;
  const FixedContour frame = FrameAround(outline);
  bool positive = false, negative = false;
  if (!WindsTwiceSomewhere(outline, frame, +2, positive)) return false;
  if (!positive && !WindsTwiceSomewhere(outline, frame, -2, negative)) return false;
  return positive || negative;
}

}  // namespace korvane
