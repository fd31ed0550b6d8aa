#include "support/outline_measures.h"

#include <cmath>

namespace korvane::test {

double Perimeter(const FixedOutline& outline) {
  double length = 0;
  for (const FixedContour& contour : outline)
    for (std::size_t k = 0; k < contour.size(); ++k) {
      const FixedPoint& a = contour[k];
      const FixedPoint& b = contour[(k + 1) % contour.size()];
      length += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
  return length;
}

}  // namespace korvane::test
