#include "full_svg/area_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "geometry/clipping.h"
#include "support/random_contours.h"

namespace korvane {
namespace {

FixedContour Square(double x0, double y0, double x1, double y1) {
  return {ToFixed({x0, y0}), ToFixed({x1, y0}), ToFixed({x1, y1}), ToFixed({x0, y1})};
}

double AreaOf(const FixedOutline& area) {
  double sum = 0;
  for (const FixedContour& contour : area) sum += ClipperLib::Area(contour);
  return sum / (kFixedScale * kFixedScale);
}

TEST(AreaOperations, FillRulesDecideNestedContours) {
  // Two nested squares running the same way: one area under nonzero, a ring under evenodd.
  const FixedOutline nested = {Square(0, 0, 10, 10), Square(3, 3, 7, 7)};
  FixedOutline area;
  ASSERT_TRUE(NormaliseArea(nested, FillRule::kNonZero, area));
  EXPECT_EQ(area.size(), 1u);
  EXPECT_DOUBLE_EQ(AreaOf(area), 100);
  ASSERT_TRUE(NormaliseArea(nested, FillRule::kEvenOdd, area));
  EXPECT_EQ(area.size(), 2u);
  EXPECT_DOUBLE_EQ(AreaOf(area), 84);
}

TEST(AreaOperations, IntersectAndUniteInPlace) {
  const FixedOutline right = {Square(5, 0, 15, 10)};
  FixedOutline area = {Square(0, 0, 10, 10)};
  ASSERT_TRUE(UniteAreas(area, right, area));
  EXPECT_DOUBLE_EQ(AreaOf(area), 150);
  ASSERT_TRUE(IntersectAreas(area, {Square(12, 0, 20, 5)}, area));
  EXPECT_DOUBLE_EQ(AreaOf(area), 15);
  // Disjoint areas intersect in nothing, which is a result, not a failure.
  ASSERT_TRUE(IntersectAreas(area, {Square(50, 50, 60, 60)}, area));
  EXPECT_TRUE(area.empty());
}

TEST(AreaOperations, NothingToCombineIsAnEmptyArea) {
  FixedOutline area = {Square(0, 0, 1, 1)};
  EXPECT_TRUE(NormaliseArea({}, FillRule::kNonZero, area));
  EXPECT_TRUE(area.empty());
  // Contours without area are no input either.
  EXPECT_TRUE(UniteAreas({{ToFixed({0, 0}), ToFixed({1, 1})}}, {}, area));
  EXPECT_TRUE(area.empty());
}

TEST(AreaOperations, RefusedInputIsReportedNotEmpty) {
  const ClipperLib::cInt beyond = kFixedLimit;  // 2^62 - 1 is the last accepted magnitude
  const FixedOutline huge = {{{0, 0}, {beyond + 1, 0}, {beyond + 1, 10}}};
  FixedOutline area = {Square(0, 0, 1, 1)};
  EXPECT_FALSE(NormaliseArea(huge, FillRule::kEvenOdd, area));
  EXPECT_TRUE(area.empty());
  area = {Square(0, 0, 1, 1)};
  EXPECT_FALSE(IntersectAreas(area, huge, area));
  EXPECT_TRUE(area.empty());
}

// Convex contours are filled without the library; under either rule the result must be the
// library's own, point for point, and everything else must still reach it.
TEST(AreaOperations, OneContourIsFilledAsTheLibraryFillsIt) {
  std::mt19937_64 engine(18);
  for (int k = 0; k < 20000; ++k) {
    const FixedOutline outline = {test::RandomContour(engine)};
    for (const auto& [rule, fill] : {std::pair{FillRule::kNonZero, ClipperLib::pftNonZero},
                                     std::pair{FillRule::kEvenOdd, ClipperLib::pftEvenOdd}}) {
      FixedOutline area, library;
      ASSERT_TRUE(NormaliseArea(outline, rule, area));
      ASSERT_TRUE(
          Clip(ClipOperation{ClipperLib::ctUnion, fill, fill, true}, {&outline}, {}, library));
      ASSERT_EQ(area, library) << "case " << k
                               << (fill == ClipperLib::pftEvenOdd ? " evenodd" : "");
    }
  }
}

}  // namespace
}  // namespace korvane
