#include "geometry/convex_area.h"

#include <algorithm>
#include <cmath>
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

// Below this magnitude the library's edge positions, from a double slope, are off by far less
// than half a unit, and the sums in its area cannot overflow.
constexpr std::int64_t kPlainConvexLimit = std::int64_t{1} << 50;
// Relative error allowed for the library's area, a sum of products in doubles, per vertex.
constexpr double kAreaErrorPerVertex = 1e-14;

bool WithinPlainConvexLimit(const FixedPoint& p) {
  return p.X > -kPlainConvexLimit && p.X < kPlainConvexLimit && p.Y > -kPlainConvexLimit &&
         p.Y < kPlainConvexLimit;
}

// Every turn strictly the same way, and the direction goes round once: y changes its sense of
// travel exactly twice, as on the way down one side and up the other.
bool TurnsOnceStrictly(const FixedContour& contour) {
  const std::size_t n = contour.size();
  int turning = 0, lastRise = 0, riseChanges = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!WithinPlainConvexLimit(contour[k])) return false;
    const int turn = Sign(Side(contour[k], contour[(k + 1) % n], contour[(k + 2) % n]));
    if (turn == 0 || (turning != 0 && turn != turning)) return false;
    turning = turn;
  }
  for (std::size_t k = 0; k < 2 * n; ++k) {
    const std::int64_t rise = contour[(k + 1) % n].Y - contour[k % n].Y;
    const int sense = (rise > 0) - (rise < 0);
    if (sense == 0) continue;
    if (lastRise != 0 && sense != lastRise && k >= n) ++riseChanges;
    lastRise = sense;
  }
  return riseChanges == 2;
}

// True when the point lies at least one unit left or right of the edge's line at its height.
bool ClearOfEdge(const FixedPoint& point, const FixedPoint& from, const FixedPoint& to) {
  const Wide rise = Wide{to.Y} - from.Y;
  Wide offset = (Wide{from.X} - point.X) * rise + (Wide{to.X} - from.X) * (Wide{point.Y} - from.Y);
  if (offset < 0) offset = -offset;
  return offset >= (rise < 0 ? -rise : rise);
}

// The vertices from first to last, stepping by step: one side of the contour, running down in y.
struct Chain {
  const FixedContour& contour;
  std::size_t first, last;
  int step;
  std::size_t At(std::size_t k) const {
    const std::size_t n = contour.size();
    return (first + (step > 0 ? k : n - k % n)) % n;
  }
  std::size_t Length() const {
    const std::size_t n = contour.size();
    return (step > 0 ? last + n - first : first + n - last) % n;
  }
};

// Every vertex of one side strictly between the lowest and highest y is at least a unit away
// from the edge of the other side at its height. Both sides run down, so one pass suffices.
bool SideClearOf(const Chain& side, const Chain& other, std::int64_t top, std::int64_t bottom) {
  std::size_t edge = 0;
  const std::size_t edges = other.Length();
  for (std::size_t k = 1; k < side.Length(); ++k) {
    const FixedPoint& point = side.contour[side.At(k)];
    if (point.Y == top || point.Y == bottom) continue;
    while (edge + 1 < edges && other.contour[other.At(edge + 1)].Y < point.Y) ++edge;
    if (!ClearOfEdge(point, other.contour[other.At(edge)], other.contour[other.At(edge + 1)]))
      return false;
  }
  return true;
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

bool ConvexContourArea(const FixedContour& contour, FixedOutline& area) {
  const std::size_t n = contour.size();
  if (n < 3 || !TurnsOnceStrictly(contour)) return false;
  std::size_t top = 0, bottom = 0;
  for (std::size_t k = 1; k < n; ++k) {
    const FixedPoint& p = contour[k];
    if (p.Y < contour[top].Y || (p.Y == contour[top].Y && p.X > contour[top].X)) top = k;
    if (p.Y > contour[bottom].Y) bottom = k;
  }
  const Chain forward{contour, top, bottom, 1}, backward{contour, top, bottom, -1};
  const std::int64_t topY = contour[top].Y, bottomY = contour[bottom].Y;
  if (!SideClearOf(forward, backward, topY, bottomY) ||
      !SideClearOf(backward, forward, topY, bottomY))
    return false;
  // The library's area, the sum of (x1 + x2)(y1 - y2) over the edges, decides its turning; it
  // must not depend on the rounding of that sum.
  Wide twiceArea = 0;
  double magnitude = 0;
  for (std::size_t k = 0, previous = n - 1; k < n; previous = k++) {
    const Wide term =
        (Wide{contour[previous].X} + contour[k].X) * (Wide{contour[previous].Y} - contour[k].Y);
    twiceArea += term;
    magnitude += std::fabs(static_cast<double>(term));
  }
  const double size = std::fabs(static_cast<double>(twiceArea));
  if (!(size > magnitude * kAreaErrorPerVertex * static_cast<double>(n))) return false;
  // A negative sum is the library's positive area, the turning of its outer boundaries.
  const bool reversed = twiceArea > 0;
  FixedContour result;
  result.reserve(n);
  for (std::size_t k = 1; k <= n; ++k)
    result.push_back(contour[reversed ? (top + n - k) % n : (top + k) % n]);
  area.assign(1, std::move(result));
  return true;
}

}  // namespace korvane
