#include "geometry/nonzero_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "geometry/convex_area.h"
#include "support/random_contours.h"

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

TEST(NormaliseNonZero, GivesWhatTheLibraryGivesPointForPoint) {
  std::mt19937_64 engine(12);
  int plain = 0;
  constexpr int kCases = 40000;
  for (int k = 0; k < kCases; ++k) {
    const FixedOutline outline = {test::RandomContour(engine)};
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
