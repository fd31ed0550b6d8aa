/*
 * Stops at the first point without a fixed-point form; an empty list passes.
 */
#include "svg/shape_rejection.h"

namespace korvane {

bool AllHaveFixedForm(const std::vector<PointD>& points) {
  for (const PointD& point : points) {
    if (!HasFixedForm(point)) return false;
  }
  return true;
}

}  // namespace korvane
