#include "geometry/fixed_box.h"

#include <algorithm>

namespace korvane {

FixedBox BoundingBox(const FixedOutline& outline) {
  FixedBox box;
  for (const FixedContour& contour : outline)
    for (const FixedPoint& point : contour) {
      box.minX = std::min(box.minX, static_cast<std::int64_t>(point.X));
      box.minY = std::min(box.minY, static_cast<std::int64_t>(point.Y));
      box.maxX = std::max(box.maxX, static_cast<std::int64_t>(point.X));
      box.maxY = std::max(box.maxY, static_cast<std::int64_t>(point.Y));
    }
  return box;
}

}  // namespace korvane
