/*
 * Draws one contour from the caller's engine: picks a shape, moves it by an offset, then varies
 * its direction and starting point. Those last steps come after the shape is built, so they apply
 * alike to all kinds. The hull builder works in 128-bit products because its points can span far
 * more than 64-bit products allow.
 */
#include "support/random_contours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvane::test {

namespace {

using Wide = __int128;

// The convex hull of the points, counter-clockwise, without collinear points.
FixedContour Hull(std::vector<FixedPoint> points) {
  std::sort(points.begin(), points.end(), [](const FixedPoint& a, const FixedPoint& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
  });
  // Differences of coordinates reach about 2^60 here and their products about 2^120, beyond 64
  // bits. The strict comparison also drops repeated points and points on a straight line.
  const auto turnsLeft = [](const FixedPoint& a, const FixedPoint& b, const FixedPoint& c) {
    return Wide{b.X - a.X} * (c.Y - a.Y) - Wide{b.Y - a.Y} * (c.X - a.X) > 0;
  };
  FixedContour hull(2 * points.size() + 1);
  std::size_t k = 0;
  for (std::size_t pass = 0; pass < 2; ++pass) {
    // The first pass builds the lower chain and the second, running backwards, the upper one. This
    // floor stops the second from removing points of the first.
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

}  // namespace

FixedContour RandomContour(std::mt19937_64& engine) {
  const auto below = [&](std::int64_t limit) {
    return static_cast<std::int64_t>(engine() % limit);
  };
  // One contour in three lands up to 2 * 10^12 units from the origin, the rest within 1000. The
  // same offset serves X and Y.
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
      // The start reaches 999 / 159.0, about 6.283, nearly a full turn.
      const double radius = 3 + static_cast<double>(engine() % 30), start = engine() % 1000 / 159.0;
      for (int k = 0; k < count; ++k) {
        const double angle = start + 6.283185307179586 * k / count;
        contour.push_back(
            {std::llround(radius * std::cos(angle)), std::llround(radius * std::sin(angle))});
      }
      break;
    }
    case 2: {
      // A power of two from 2^2 to 2^60, so small scales come up as often as huge ones.
      const std::int64_t range = std::int64_t{1} << (2 + engine() % 59);
      std::vector<FixedPoint> points(3 + engine() % 40);
      for (FixedPoint& p : points) p = {below(range) - range / 2, below(range) - range / 2};
      contour = Hull(points);
      break;
    }
    case 3: {
      const std::int64_t range = std::int64_t{1} << (10 + engine() % 50);
      const std::int64_t x = below(range), y = below(range), dx = below(range), dy = below(range);
      // The third corner is at most 1 unit sideways and 1 to 3 units up from the second, however
      // long the first edge is.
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
  // A remainder by a size of zero would be undefined, hence the guard.
  if (!contour.empty())
    std::rotate(contour.begin(), contour.begin() + engine() % contour.size(), contour.end());
  return contour;
}

}  // namespace korvane::test
