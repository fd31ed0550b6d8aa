#include "svg/shape_rejection.h"

namespace korvane {

bool AppendFixedPoints(const std::vector<PointD>& points, FixedContour& contour) {
  for (const PointD& point : points) {
    if (!HasFixedForm(point)) return false;
  }
  contour.reserve(contour.size() + points.size());
  for (const PointD& point : points) contour.push_back(ToFixed(point));
  return true;
}

}  // namespace korvane
