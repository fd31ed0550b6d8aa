/*
 * Checks the convexity test on whole outlines and the containment test that takes a single contour
 * as its container. Both run on the same square in both turning directions, so neither answer may
 * depend on winding.
 */
#include "geometry/convex_area.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

FixedContour Reversed(FixedContour contour) {
  std::reverse(contour.begin(), contour.end());
  return contour;
}

const FixedContour kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// A corner at 2^62 leaves the triangle convex on paper, yet the answer must be false, as it is for
// outlines without area.
TEST(IsConvexArea, TakesOneContourTurningOneWayOnly) {
  const struct {
    const char* name;
    FixedOutline area;
    bool convex;
  } cases[] = {
      {"square", {kSquare}, true},
      {"square turning the other way", {Reversed(kSquare)}, true},
      {"square with a point on an edge", {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}, true},
      {"notched square", {{{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}}, false},
      {"two contours", {kSquare, {{20, 20}, {30, 20}, {30, 30}}}, false},
      {"segment", {{{0, 0}, {10, 0}}}, false},
      {"collinear points", {{{0, 0}, {5, 0}, {10, 0}}}, false},
      {"beyond the exact range", {{{0, 0}, {std::int64_t{1} << 62, 0}, {0, 10}}}, false},
      {"nothing", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsConvexArea(c.area), c.convex) << c.name;
}

// In the last outline only the second contour leaves the square, at (-1, 5), so reading the first
// contour is not enough.
TEST(HoldsAllVertices, CountsTheBoundaryAsInside) {
  for (const FixedContour& square : {kSquare, Reversed(kSquare)}) {
    EXPECT_TRUE(HoldsAllVertices(square, {{{1, 1}, {9, 1}, {5, 9}}}));
    EXPECT_TRUE(HoldsAllVertices(square, {kSquare, {{0, 5}, {10, 5}, {5, 10}}}));
    EXPECT_FALSE(HoldsAllVertices(square, {{{1, 1}, {9, 1}, {5, 11}}}));
    EXPECT_FALSE(HoldsAllVertices(square, {{{1, 1}}, {{-1, 5}}}));
  }
}

}  // namespace
}  // namespace korvane
