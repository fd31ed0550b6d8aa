/*
 * Takes the smallest and largest coordinates over the points of all subpaths.
 */
#include "full_svg/user_box.h"

#include <algorithm>
#include <limits>

namespace korvane {

UserBox GeometryBox(const SubpathList& geometry) {
  // From infinities the first point sets every side: a lone (3, 5) gives minX = maxX = 3.
  UserBox box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const Subpath& subpath : geometry) {
    for (const PointD& point : subpath.points) {
      box.minX = std::min(box.minX, point.x);
      box.minY = std::min(box.minY, point.y);
      box.maxX = std::max(box.maxX, point.x);
      box.maxY = std::max(box.maxY, point.y);
    }
  }
  return box;
}

}  // namespace korvane
