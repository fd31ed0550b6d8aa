#include "geometry/convex_area.h"

#include <cstdint>

namespace korvane {

namespace {

// Below this magnitude, differences of coordinates stay below 2^62 and the cross product of
// two of them, below 2^125, is exact in 128 bits.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 61;

using Wide = __int128;

bool WithinExactLimit(const FixedPoint& p) {
  return p.X > -kExactLimit && p.X < kExactLimit && p.Y > -kExactLimit && p.Y < kExactLimit;
}

// Positive when p lies left of the line from a to b, zero on it.
Wide Side(const FixedPoint& a, const FixedPoint& b, const FixedPoint& p) {
  return Wide{b.X - a.X} * Wide{p.Y - a.Y} - Wide{b.Y - a.Y} * Wide{p.X - a.X};
}

int Sign(Wide value) {
  return (value > 0) - (value < 0);
}

}  // namespace

bool IsConvexArea(const FixedOutline& area) {
  if (area.size() != 1 || area[0].size() < 3) return false;
  const FixedContour& contour = area[0];
  const std::size_t n = contour.size();
  int turning = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!WithinExactLimit(contour[k])) return false;
    const int turn = Sign(Side(contour[k], contour[(k + 1) % n], contour[(k + 2) % n]));
    if (turn == 0) continue;
    if (turning != 0 && turn != turning) return false;
    turning = turn;
  }
  return turning != 0;
}

bool HoldsAllVertices(const FixedContour& convex, const FixedOutline& outline) {
  const std::size_t n = convex.size();
  // Every turn of a convex contour goes the way of its orientation, toward its inside.
  int inside = 0;
  for (std::size_t k = 0; k < n && inside == 0; ++k)
    inside = Sign(Side(convex[k], convex[(k + 1) % n], convex[(k + 2) % n]));
  for (const FixedContour& contour : outline)
    for (const FixedPoint& point : contour) {
      if (!WithinExactLimit(point)) return false;
      for (std::size_t k = 0; k < n; ++k)
        if (Sign(Side(convex[k], convex[(k + 1) % n], point)) == -inside) return false;
    }
  return true;
}

}  // namespace korvane
