#include "geometry/convex_area.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// Below this magnitude a difference of coordinates stays below 2^31, so a product of two, and
// the difference of two products, is exact in 64 bits: the plain drawing's case, done without
// the wide arithmetic.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 30;

bool WithinNarrowLimit(const FixedPoint& p) {
  return p.X > -kNarrowLimit && p.X < kNarrowLimit && p.Y > -kNarrowLimit && p.Y < kNarrowLimit;
}

template <typename Number>
int TurnOf(const FixedPoint& a, const FixedPoint& b, const FixedPoint& p) {
  const Number side = Number{b.X - a.X} * Number{p.Y - a.Y} - Number{b.Y - a.Y} * Number{p.X - a.X};
  return (side > 0) - (side < 0);
}

// Every turn strictly the same way, and the direction goes round once: y changes its sense of
// travel exactly twice (counted round the contour, the last edge's sense against the first's),
// as on the way down one side and up the other.
bool TurnsOnceStrictly(const FixedContour& contour, bool& narrow) {
  const std::size_t n = contour.size();
  narrow = true;
  for (const FixedPoint& p : contour) {
    if (!WithinPlainConvexLimit(p)) return false;
    narrow = narrow && WithinNarrowLimit(p);
  }
  int turning = 0;
  const FixedPoint* a = &contour[n - 2];
  const FixedPoint* b = &contour[n - 1];
  for (const FixedPoint& c : contour) {
    const int turn = narrow ? TurnOf<std::int64_t>(*a, *b, c) : TurnOf<Wide>(*a, *b, c);
    if (turn == 0 || (turning != 0 && turn != turning)) return false;
    turning = turn;
    a = b;
    b = &c;
  }
  int firstSense = 0, lastSense = 0, senseChanges = 0;
  const FixedPoint* from = &contour[n - 1];
  for (const FixedPoint& to : contour) {
    const std::int64_t rise = to.Y - from->Y;
    from = &to;
    const int sense = (rise > 0) - (rise < 0);
    if (sense == 0) continue;
    if (lastSense != 0 && sense != lastSense) ++senseChanges;
    if (firstSense == 0) firstSense = sense;
    lastSense = sense;
  }
  if (firstSense != lastSense) ++senseChanges;
  return senseChanges == 2;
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
  bool narrow = false;
  if (n < 3 || !TurnsOnceStrictly(contour, narrow)) return false;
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
    const FixedPoint& p = contour[previous];
    const FixedPoint& q = contour[k];
    if (narrow) {
      const std::int64_t term = (p.X + q.X) * (p.Y - q.Y);
      twiceArea += term;
      magnitude += std::fabs(static_cast<double>(term));
    } else {
      const Wide term = (Wide{p.X} + q.X) * (Wide{p.Y} - q.Y);
      twiceArea += term;
      magnitude += std::fabs(static_cast<double>(term));
    }
  }
  const double size = std::fabs(static_cast<double>(twiceArea));
  if (!(size > magnitude * kAreaErrorPerVertex * static_cast<double>(n))) return false;
  // A negative sum is the library's positive area, the turning of its outer boundaries; either
  // way the contour ends at its top vertex.
  FixedContour result;
  result.reserve(n);
  if (twiceArea > 0) {
    result.insert(result.end(), contour.rend() - static_cast<std::ptrdiff_t>(top), contour.rend());
    result.insert(result.end(), contour.rbegin(),
                  contour.rend() - static_cast<std::ptrdiff_t>(top));
  } else {
    result.insert(result.end(), contour.begin() + static_cast<std::ptrdiff_t>(top) + 1,
                  contour.end());
    result.insert(result.end(), contour.begin(),
                  contour.begin() + static_cast<std::ptrdiff_t>(top) + 1);
  }
  area.clear();
  area.push_back(std::move(result));
  return true;
}

}  // namespace korvane
