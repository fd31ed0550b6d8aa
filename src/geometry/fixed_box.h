// Axis-aligned bounds of an outline on the fixed-point grid: two shapes whose bounds are
// disjoint share no area, so one cannot cut anything from the other.
#pragma once

#include <cstdint>
#include <limits>

#include "drawing/point_types.h"

namespace korvane {

struct FixedBox {
  // Inverted bounds: an outline without points covers nothing and overlaps nothing.
  std::int64_t minX = std::numeric_limits<std::int64_t>::max();
  std::int64_t minY = std::numeric_limits<std::int64_t>::max();
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min();
  std::int64_t maxY = std::numeric_limits<std::int64_t>::min();

  bool Empty() const { return minX > maxX || minY > maxY; }
};

FixedBox BoundingBox(const FixedOutline& outline);
FixedBox BoundingBox(const FixedContour& contour);
// The box that holds both.
FixedBox Union(const FixedBox& a, const FixedBox& b);
// The box both hold (empty when they do not overlap).
FixedBox Intersection(const FixedBox& a, const FixedBox& b);

// Closed bounds: boxes that only touch count as overlapping. That costs a clip that cuts
// nothing, never a clip missed.
inline bool Overlap(const FixedBox& a, const FixedBox& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

}  // namespace korvane
