#include "geometry/nonzero_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "geometry/convex_area.h"

namespace korvane {
namespace {

FixedContour Rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  bool counterClockwise = true) {
  FixedContour rect = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterClockwise) std::reverse(rect.begin(), rect.end());
  return rect;
}

FixedContour Reversed(FixedContour contour) {
  std::reverse(contour.begin(), contour.end());
  return contour;
}

// Five points of a star joined every second one: the centre winds twice.
const FixedContour kStar = {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}};

// Triangles on one base line, each shifted by 10 units: every pair overlaps, and the base
// edges all lie on one line.
FixedOutline ShiftedTriangles(int count) {
  FixedOutline outline;
  for (int k = 0; k < count; ++k)
    outline.push_back({{10 * k, 0}, {1000000 + 10 * k, 0}, {500000 + 10 * k, 1000000}});
  return outline;
}

struct Case {
  std::string name;
  FixedOutline outline;
  bool exceeds;
};

TEST(NonZeroAreaExceedsOddArea, TellsWhereTheWindingReachesTwoEitherWay) {
  const std::vector<Case> cases = {
      {"empty", {}, false},
      {"rect", {Rect(0, 0, 10, 10)}, false},
      {"rect turning clockwise", {Rect(0, 0, 10, 10, false)}, false},
      {"ring, hole turning the other way", {Rect(0, 0, 10, 10), Rect(2, 2, 8, 8, false)}, false},
      {"ring, hole turning the same way", {Rect(0, 0, 10, 10), Rect(2, 2, 8, 8)}, true},
      {"ring, both clockwise", {Rect(0, 0, 10, 10, false), Rect(2, 2, 8, 8, false)}, true},
      {"star", {kStar}, true},
      {"star turning the other way", {Reversed(kStar)}, true},
      {"figure of eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, false},
      {"two rects apart", {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)}, false},
      {"two rects overlapping", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, true},
      {"overlapping, opposite turning", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15, false)}, false},
      {"at the edge of the range",
       {Rect(-kFixedLimit, -kFixedLimit, kFixedLimit, kFixedLimit)},
       false},
      {"200 triangles shifted along one base line", ShiftedTriangles(200), true},
  };
  for (const Case& c : cases) EXPECT_EQ(NonZeroAreaExceedsOddArea(c.outline), c.exceeds) << c.name;
}

// The library's own nonzero union of one outline, as the converter asked for it before
// convex contours were taken apart from it.
FixedOutline LibraryArea(const FixedOutline& outline) {
  ClipperLib::Clipper clipper;
  FixedOutline area;
  if (clipper.AddPaths(outline, ClipperLib::ptSubject, true))
    clipper.Execute(ClipperLib::ctUnion, area, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return area;
}

using Wide = __int128;

// The convex hull of the points, counter-clockwise, without collinear points.
FixedContour Hull(std::vector<FixedPoint> points) {
  std::sort(points.begin(), points.end(), [](const FixedPoint& a, const FixedPoint& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  });
  const auto turnsLeft = [](const FixedPoint& a, const FixedPoint& b, const FixedPoint& c) {
    return Wide{b.X - a.X} * (c.Y - a.Y) - Wide{b.Y - a.Y} * (c.X - a.X) > 0;
  };
  FixedContour hull(2 * points.size() + 1);
  std::size_t k = 0;
  for (std::size_t pass = 0; pass < 2; ++pass) {
    const std::size_t floor = k;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const FixedPoint& p = points[pass == 0 ? i : points.size() - 1 - i];
      while (k >= floor + 2 && !turnsLeft(hull[k - 2], hull[k - 1], p)) --k;
      hull[k++] = p;
    }
    --k;  // the last point is the first of the other pass
  }
  hull.resize(k);
  return hull;
}

// Rects, small polygons on a coarse grid (many level edges and near-collinear turns), convex
// hulls at every scale the converter uses and beyond, and slivers thinner than one unit, each
// started anywhere and run either way. Slivers and crossings must take the library's path.
FixedContour RandomContour(std::mt19937_64& engine) {
  const auto below = [&](std::int64_t limit) {
    return static_cast<std::int64_t>(engine() % limit);
  };
  const std::int64_t offset =
      engine() % 3 == 0 ? below(4000000000000) - 2000000000000 : below(1000);
  FixedContour contour;
  switch (engine() % 5) {
    case 0: {
      const std::int64_t x = below(50), y = below(50), w = 1 + below(50), h = 1 + below(50);
      contour = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
      break;
    }
    case 1: {
      const int count = 3 + static_cast<int>(engine() % 10);
      const double radius = 3 + static_cast<double>(engine() % 30), start = engine() % 1000 / 159.0;
      for (int k = 0; k < count; ++k) {
        const double angle = start + 6.283185307179586 * k / count;
        contour.push_back(
            {std::llround(radius * std::cos(angle)), std::llround(radius * std::sin(angle))});
      }
      break;
    }
    case 2: {
      const std::int64_t range = std::int64_t{1} << (2 + engine() % 59);
      std::vector<FixedPoint> points(3 + engine() % 40);
      for (FixedPoint& p : points) p = {below(range) - range / 2, below(range) - range / 2};
      contour = Hull(points);
      break;
    }
    case 3: {
      const std::int64_t range = std::int64_t{1} << (10 + engine() % 50);
      const std::int64_t x = below(range), y = below(range), dx = below(range), dy = below(range);
      contour = {{x, y}, {x + dx, y + dy}, {x + dx + below(3) - 1, y + dy + below(3) + 1}};
      break;
    }
    default:  // a star: every turn the same way, but round twice
      for (int k = 0; k < 5; ++k) {
        const double angle = 6.283185307179586 * (2 * k % 5) / 5;
        contour.push_back(
            {std::llround(1000 * std::cos(angle)), std::llround(1000 * std::sin(angle))});
      }
  }
  for (FixedPoint& p : contour) p = {p.X + offset, p.Y + offset};
  if (engine() % 2) std::reverse(contour.begin(), contour.end());
  if (!contour.empty())
    std::rotate(contour.begin(), contour.begin() + engine() % contour.size(), contour.end());
  return contour;
}

TEST(NormaliseNonZero, GivesWhatTheLibraryGivesPointForPoint) {
  std::mt19937_64 engine(12);
  int plain = 0;
  constexpr int kCases = 40000;
  for (int k = 0; k < kCases; ++k) {
    const FixedOutline outline = {RandomContour(engine)};
    FixedOutline area;
    ASSERT_TRUE(NormaliseNonZero(outline, area));
    ASSERT_EQ(area, LibraryArea(outline)) << "case " << k;
    FixedOutline shortcut;
    plain += ConvexContourArea(outline[0], shortcut);
  }
  // Most of them were convex enough to be made without the library.
  EXPECT_GT(plain, kCases / 2);
}

}  // namespace
}  // namespace korvane
