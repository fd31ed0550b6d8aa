/*
 * Tests a triangulated drawing against its original outlines at pseudo-random points. For each
 * point the outlines' winding numbers tell which shape should show, and the triangles that contain
 * the point tell which one does. Two indexes keep this quick: rows of outline edges and a grid of
 * triangles. Both must be built over the same box the points are drawn from, because coordinates
 * outside it are clamped to the border rows and cells.
 */
#include "support/coverage_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace korvane::test {

namespace {

// Starts inside out, so the first finite point sets all four bounds and a box without one stays
// empty. A single point makes a box that is not empty but has no extent.
struct Box {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void Include(PointD p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  bool Empty() const { return !(minX <= maxX && minY <= maxY); }
  double Extent() const { return std::max(maxX - minX, maxY - minY); }
};

struct Edge {
  PointD a, b;
  int shape;
};

// Positive when p lies left of a→b. The endpoints are taken in one canonical order, so the
// edge two triangles share gives both the same magnitude and a point on it is on it for both.
double Side(PointD a, PointD b, PointD p) {
  // For a = (4,0), b = (0,0) and p = (1,2) the ends are swapped, the product gives 8, and the sign
  // is turned back to -8: p lies right of a→b.
  const bool swapped = b.x < a.x || (b.x == a.x && b.y < a.y);
  if (swapped) std::swap(a, b);
  const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return swapped ? -side : side;
}

// Counts the edges that a ray from p towards larger x crosses, +1 for rising y and -1 for falling.
// The lower end belongs to an edge and the upper one does not, so a corner level with p is not
// counted twice and horizontal edges add nothing. The edge (2,0)→(2,2) gives 1 for p = (1,1).
int WindingContribution(PointD a, PointD b, PointD p) {
  if (a.y <= p.y) return (b.y > p.y && Side(a, b, p) > 0) ? 1 : 0;
  return (b.y <= p.y && Side(a, b, p) < 0) ? -1 : 0;
}

// Clamping keeps the nearest point on the segment: from (0,0) to (4,0) with p = (6,0), t is 1.5,
// becomes 1, and the result is 4. An edge of no length is measured from its one point.
double SquaredDistanceToSegment(PointD a, PointD b, PointD p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

template <typename Visit>
void ForEachEdge(const Contour& contour, Visit visit) {
  for (std::size_t k = 0; k < contour.size(); ++k)
    visit(contour[k], contour[(k + 1) % contour.size()]);
}

enum class Containment { kOutside, kInside, kOnEdge };

Containment Locate(PointD a, PointD b, PointD c, PointD p) {
  const double sides[3] = {Side(a, b, p), Side(b, c, p), Side(c, a, p)};
  bool positive = false, negative = false, zero = false;
  for (double side : sides) {
    if (side > 0)
      positive = true;
    else if (side < 0)
      negative = true;
    else if (side == 0)
      zero = true;
    else
      return Containment::kOutside;  // NaN
  }
  // Mixed signs must be ruled out before zeros: a point on the line of one side but beyond its
  // corner has a zero and both signs, and is outside. A triangle whose three values are all zero
  // has no area and contains nothing. Either turning direction is accepted.
  if (positive && negative) return Containment::kOutside;
  if (zero) return (positive || negative) ? Containment::kOnEdge : Containment::kOutside;
  return Containment::kInside;
}

// Rows of the sampled area, each listing the original edges that come within the margin of
// it: the winding of a point needs the edges its row crosses, the margin test those near it.
class EdgeRows {
 public:
  EdgeRows(const std::vector<Shape>& shapes, const Box& area, double margin) : area_(area) {
    std::vector<Edge> edges;
    for (std::size_t s = 0; s < shapes.size(); ++s)
      for (const Contour& contour : shapes[s].outline)
        ForEachEdge(contour, [&](PointD a, PointD b) {
          edges.push_back(Edge{a, b, static_cast<int>(s)});
        });
    // Half as many rows as edges, within bounds: 100 edges make 50 rows.
    rows_.resize(std::clamp<std::size_t>(edges.size() / 2, 1, 2048));
    height_ = (area.maxY - area.minY) / static_cast<double>(rows_.size());
    for (const Edge& edge : edges) {
      // Widening each edge's span by the margin means the one row of a point holds all edges that
      // cross its height or come within the margin of it. An edge is listed once per row, so its
      // winding is never added twice.
      const int first = Row(std::min(edge.a.y, edge.b.y) - margin);
      const int last = Row(std::max(edge.a.y, edge.b.y) + margin);
      for (int row = first; row <= last; ++row) rows_[row].push_back(edge);
    }
  }
  const std::vector<Edge>& Near(PointD p) const { return rows_[Row(p.y)]; }

 private:
  // Clamped as a double, before the conversion, because a value too large for int has no defined
  // result. A y on the far border falls in the last row: with 10 rows of height 1 from 0, y = 10
  // gives 9.
  int Row(double y) const {
    if (!(height_ > 0)) return 0;
    const double row = std::floor((y - area_.minY) / height_);
    return static_cast<int>(std::clamp(row, 0.0, static_cast<double>(rows_.size() - 1)));
  }
  Box area_;
  double height_ = 0;
  std::vector<std::vector<Edge>> rows_;
};

struct TriangleRef {
  int shape;
  std::size_t first;  // index of its first point in the shape's triangles
};

// A grid over the sampled area; each cell lists the triangles whose bounding box meets it.
class TriangleGrid {
 public:
  TriangleGrid(const std::vector<Shape>& shapes, const Box& area) : area_(area) {
    std::size_t count = 0;
    for (const Shape& shape : shapes) count += shape.triangles.size() / 3;
    // The side is the root of the triangle count, so there is about one cell per triangle: 10000
    // triangles make 100 by 100 cells.
    side_ = static_cast<int>(std::clamp(std::sqrt(static_cast<double>(count)), 1.0, 256.0));
    cells_.resize(static_cast<std::size_t>(side_) * side_);
    cellWidth_ = (area.maxX - area.minX) / side_;
    cellHeight_ = (area.maxY - area.minY) / side_;
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      const std::vector<PointD>& points = shapes[s].triangles;
      for (std::size_t t = 0; t + 2 < points.size(); t += 3) {
        Box box;
        for (int k = 0; k < 3; ++k) box.Include(points[t + k]);
        if (box.Empty()) continue;
        // Listing a triangle in all cells its box meets lets At look in a single cell and still
        // find whatever triangles contain the point.
        for (int row = Cell(box.minY, area.minY, cellHeight_);
             row <= Cell(box.maxY, area.minY, cellHeight_); ++row)
          for (int column = Cell(box.minX, area.minX, cellWidth_);
               column <= Cell(box.maxX, area.minX, cellWidth_); ++column)
            cells_[row * side_ + column].push_back(TriangleRef{static_cast<int>(s), t});
      }
    }
  }
  const std::vector<TriangleRef>& At(PointD p) const {
    return cells_[Cell(p.y, area_.minY, cellHeight_) * side_ + Cell(p.x, area_.minX, cellWidth_)];
  }

 private:
  int Cell(double value, double origin, double size) const {
    if (!(size > 0)) return 0;
    const double cell = std::floor((value - origin) / size);
    return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(side_ - 1)));
  }
  Box area_;
  int side_ = 1;
  double cellWidth_ = 0, cellHeight_ = 0;
  std::vector<std::vector<TriangleRef>> cells_;
};

std::string Describe(PointD p, int expected, const std::vector<int>& found) {
  char where[80];
  std::snprintf(where, sizeof where, "point (%.17g, %.17g)", p.x, p.y);
  std::string description = std::string(where) + ": expected " +
                            (expected < 0 ? "no shape" : "shape " + std::to_string(expected)) +
                            ", found " + std::to_string(found.size()) + " triangle(s)";
  for (std::size_t k = 0; k < found.size(); ++k)
    description += (k == 0 ? " of shapes " : ", ") + std::to_string(found[k]);
  return description;
}

}  // namespace

int WindingNumber(const Outline& outline, PointD point) {
  int winding = 0;
  for (const Contour& contour : outline)
    ForEachEdge(contour, [&](PointD a, PointD b) { winding += WindingContribution(a, b, point); });
  return winding;
}

CoverageResult CheckCoverage(const std::vector<Shape>& original,
                             const std::vector<Shape>& triangulated, int sampleCount, unsigned seed,
                             FillRule rule, double edgeMargin) {
  CoverageResult result;
  if (original.size() != triangulated.size()) {
    result.failures = 1;
    result.firstFailure = "the drawing has " + std::to_string(triangulated.size()) +
                          " shapes, the original " + std::to_string(original.size());
    return result;
  }
  Box area;
  for (const Shape& shape : original)
    for (const Contour& contour : shape.outline)
      for (PointD p : contour) area.Include(p);
  for (const Shape& shape : triangulated)
    for (PointD p : shape.triangles) area.Include(p);
  if (area.Empty()) return result;

  // The widest of the three distances wins; for a drawing 1000 across, the middle one is 1e-8.
  const double margin =
      std::max({kEdgeMarginUnits / kFixedScale, area.Extent() * 1e-11, edgeMargin});
  const EdgeRows edgeRows(original, area, margin);
  const TriangleGrid triangles(triangulated, area);

  std::mt19937 engine(seed);
  // The engine's output is fixed by the standard; the library's distributions are not.
  auto unit = [&engine] { return static_cast<double>(engine()) / 4294967296.0; };
  std::vector<int> winding(original.size(), 0);
  std::vector<int> found;
  for (int n = 0; n < sampleCount; ++n) {
    // Braces fix the order, x before y, so a seed gives the same points everywhere.
    const PointD p{area.minX + unit() * (area.maxX - area.minX),
                   area.minY + unit() * (area.maxY - area.minY)};
    bool nearEdge = false;
    std::fill(winding.begin(), winding.end(), 0);
    for (const Edge& edge : edgeRows.Near(p)) {
      if (SquaredDistanceToSegment(edge.a, edge.b, p) <= margin * margin) {
        nearEdge = true;
        break;
      }
      winding[edge.shape] += WindingContribution(edge.a, edge.b, p);
    }
    if (nearEdge) {
      ++result.skipped;
      continue;
    }
    // Only the topmost shape that covers the point can show there.
    int expected = -1;
    // Goes from the last painted shape down and stops at the first that covers the point. An odd
    // negative winding leaves -1 rather than 1, hence the comparison with 0.
    for (int s = static_cast<int>(original.size()) - 1; s >= 0 && expected < 0; --s)
      if (rule == FillRule::kOdd ? winding[s] % 2 != 0 : winding[s] != 0) expected = s;

    found.clear();
    bool onEdge = false;
    for (const TriangleRef& ref : triangles.At(p)) {
      const std::vector<PointD>& points = triangulated[ref.shape].triangles;
      const Containment where =
          Locate(points[ref.first], points[ref.first + 1], points[ref.first + 2], p);
      if (where == Containment::kOnEdge) onEdge = true;
      if (where == Containment::kInside) found.push_back(ref.shape);
    }
    if (onEdge) {
      ++result.skipped;
      continue;
    }
    ++result.samples;
    if (expected >= 0) ++result.visible;
    // One triangle too many is an error even when it belongs to the right shape: with 3 expected,
    // a find of 3 and 3 fails.
    const bool correct = expected < 0 ? found.empty() : found.size() == 1 && found[0] == expected;
    if (!correct && result.failures++ == 0) result.firstFailure = Describe(p, expected, found);
  }
  return result;
}

::testing::AssertionResult CoversVisibleAreas(const std::vector<Shape>& original,
                                              const std::vector<Shape>& triangulated,
                                              int sampleCount, unsigned seed, FillRule rule,
                                              double edgeMargin) {
  const CoverageResult result =
      CheckCoverage(original, triangulated, sampleCount, seed, rule, edgeMargin);
  if (result.failures == 0)
    return ::testing::AssertionSuccess() << result.samples << " points checked";
  return ::testing::AssertionFailure()
         << result.failures << " of " << result.samples << " points wrong (" << result.skipped
         << " skipped), first: " << result.firstFailure;
}

}  // namespace korvane::test
