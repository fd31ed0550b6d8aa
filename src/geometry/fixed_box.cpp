/*
 * Builds axis-aligned bounds by taking component-wise minima and maxima, over points for a contour
 * and over contour boxes for an outline. The inverted default box leaves Union unchanged, so
 * contours without points add nothing.
 */
#include "geometry/fixed_box.h"

#include <algorithm>

namespace korvane {

FixedBox BoundingBox(const FixedContour& contour) {
  FixedBox box;
  for (const FixedPoint& point : contour) {
    box.minX = std::min(box.minX, static_cast<std::int64_t>(point.X));
    box.minY = std::min(box.minY, static_cast<std::int64_t>(point.Y));
    box.maxX = std::max(box.maxX, static_cast<std::int64_t>(point.X));
    box.maxY = std::max(box.maxY, static_cast<std::int64_t>(point.Y));
  }
  return box;
}

FixedBox BoundingBox(const FixedOutline& outline) {
  FixedBox box;
  for (const FixedContour& contour : outline) box = Union(box, BoundingBox(contour));
  return box;
}

FixedBox Union(const FixedBox& a, const FixedBox& b) {
  return FixedBox{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                  std::max(a.maxY, b.maxY)};
}

// X ranges 0..4 and 6..9 give minX 6 and maxX 4, which Empty() reports.
FixedBox Intersection(const FixedBox& a, const FixedBox& b) {
  return FixedBox{std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
                  std::min(a.maxY, b.maxY)};
}

}  // namespace korvane
