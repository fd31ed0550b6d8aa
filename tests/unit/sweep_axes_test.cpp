/*
 * Checks when a sweep is judged cheaper with x and y exchanged, that the exchange can be undone,
 * and that cuts made through it stay exact. Comb builds the shape that makes the choice matter,
 * and Transposed gives its upright counterpart. The last test runs whole drawings through hidden
 * area removal and compares the result with a union computed directly by Clipper.
 */
#include "geometry/sweep_axes.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "support/coverage_checker.h"

namespace korvane {
namespace {

constexpr std::int64_t kUnit = static_cast<std::int64_t>(kFixedScale);

// A bar with teeth along x: every horizontal line through the teeth crosses all of them.
FixedContour Comb(int teeth, std::int64_t shift, bool counterClockwise) {
  // Each tooth adds four points: with shift 0, tooth 2 spans x 2 to 2.5 and y 1 to 50 units. This
  // order is counterclockwise where y grows downwards.
  FixedContour contour = {{shift, 0}};
  for (int k = 0; k < teeth; ++k) {
    const std::int64_t x = shift + k * kUnit;
    contour.insert(
        contour.end(),
        {{x, kUnit}, {x, 50 * kUnit}, {x + kUnit / 2, 50 * kUnit}, {x + kUnit / 2, kUnit}});
  }
  // The last tooth's final point drops from y 1 to the base line, closing the bar at its right
  // end; this needs at least one tooth.
  contour.back() = FixedPoint(shift + (teeth - 1) * kUnit + kUnit / 2, 0);
  if (!counterClockwise) std::reverse(contour.begin(), contour.end());
  return contour;
}

// Exchanging coordinates mirrors the contour, so its turning flips, as the point order is left
// alone.
FixedContour Transposed(FixedContour contour) {
  for (FixedPoint& point : contour) std::swap(point.X, point.Y);
  return contour;
}

// A horizontal line through the comb's teeth crosses 200 edges, but only two on the standing one.
TEST(SweepsCheaperAcross, SwapsTeethAlongXOnly) {
  const FixedOutline comb = {Comb(100, 0, true)}, standing = {Transposed(Comb(100, 0, true))};
  const FixedOutline square = {{{0, 0}, {kUnit, 0}, {kUnit, kUnit}, {0, kUnit}}};
  EXPECT_TRUE(SweepsCheaperAcross({&comb}));
  EXPECT_TRUE(SweepsCheaperAcross({&square, &comb}));
  EXPECT_FALSE(SweepsCheaperAcross({&standing}));
  EXPECT_FALSE(SweepsCheaperAcross({&square}));
  EXPECT_FALSE(SweepsCheaperAcross({}));
}

// Area is signed, so equal areas also prove equal turning; one comb of each turning is tried.
TEST(SwapAxes, KeepsTheTurningAndUndoesItself) {
  FixedOutline outline = {Comb(10, 0, true), Comb(10, 3 * kUnit, false)};
  const FixedOutline original = outline;
  SwapAxes(outline);
  EXPECT_EQ(ClipperLib::Area(outline[0]), ClipperLib::Area(original[0]));
  EXPECT_EQ(ClipperLib::Area(outline[1]), ClipperLib::Area(original[1]));
  SwapAxes(outline);
  EXPECT_EQ(outline, original);
}

// Simplifying first makes holes turn against their outer contours, so the signed sum subtracts
// them.
double Area(const Outline& outline) {
  FixedOutline fixed, simple;
  OutlineToFixed(outline, fixed);
  ClipperLib::SimplifyPolygons(fixed, simple, ClipperLib::pftEvenOdd);
  double area = 0;
  for (const FixedContour& contour : simple) area += ClipperLib::Area(contour);
  return area;
}

// Two overlapping combs and a square over a rect, each comb turning either way: the combs'
// areas are made with the axes swapped and the square's is not, yet the rect still loses
// exactly the union of the three.
TEST(SweepsCheaperAcross, SwappedCutsTakeTheUnionWhicheverWayTheShapesTurn) {
  // The rect reaches past both combs and the square on every side, so it loses their whole union.
  const std::int64_t side = 120 * kUnit;
  const FixedContour rect = {{-kUnit, -kUnit}, {side, -kUnit}, {side, side}, {-kUnit, side}};
  // Bit 0 turns the first comb and bit 1 the second, giving all four combinations.
  for (int turning = 0; turning < 4; ++turning) {
    const FixedContour first = Comb(100, 0, turning & 1),
                       second = Comb(100, kUnit / 4, turning & 2);
    const FixedContour square = {{20 * kUnit, 10 * kUnit},
                                 {40 * kUnit, 10 * kUnit},
                                 {40 * kUnit, 30 * kUnit},
                                 {20 * kUnit, 30 * kUnit}};
    ClipperLib::Clipper reference;
    for (FixedContour contour : {first, square, second}) {
      // Under the non-zero rule, overlapping contours of opposite turning would cancel out, so all
      // are made to turn alike.
      if (!ClipperLib::Orientation(contour)) std::reverse(contour.begin(), contour.end());
      reference.AddPath(contour, ClipperLib::ptSubject, true);
    }
    FixedOutline united;
    reference.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double unitedArea = 0;
    for (const FixedContour& contour : united) unitedArea += ClipperLib::Area(contour);

    SvgLoader drawing;
    TiXmlElement element("path");
    element.SetAttribute("fill", "#405060");
    for (const FixedContour& contour : {rect, first, square, second})
      drawing.AddShape(contour, element);
    // Copied before the removal changes the outlines, as the coverage check needs the drawing as
    // it was.
    const std::vector<Shape> original = drawing.shapes;
    RemoveHiddenAreas(drawing);
    EXPECT_DOUBLE_EQ(Area(drawing.shapes[0].outline),
                     std::fabs(ClipperLib::Area(rect)) - unitedArea)
        << turning;
    ASSERT_TRUE(drawing.TessellateAll());
    EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 5000)) << turning;
  }
}

}  // namespace
}  // namespace korvane
