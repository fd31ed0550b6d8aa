/*
 * Checks that each shape of a drawing loses the parts that later shapes cover, while the visible
 * picture stays the same. Shapes are added in painting order, RemoveHiddenAreas rewrites their
 * outlines in place, and TessellateAll then makes triangles from what is left, so removal has to
 * come before tessellation. Small drawings are checked by area and by single points; larger ones
 * by comparing the triangles with a copy of the shapes, which must be taken before the removal.
 * Much of the detail concerns the two fill rules: shapes cover by the nonzero rule, but the
 * resulting outlines are filled by the odd rule.
 */
#include "geometry/hidden_area_removal.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "drawing/svg_loader.h"
#include "support/coverage_checker.h"
#include "support/random_drawing.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

FixedContour Fixed(const Contour& contour) {
  FixedContour fixed;
  for (const PointD& p : contour) fixed.push_back(ToFixed(p));
  return fixed;
}

// The turning matters to the nonzero rule: a square inside another leaves a hole if it turns the
// other way (winding 0) and is filled if it turns the same way (winding 2). The odd rule leaves a
// hole in both cases.
Contour Square(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
  Contour square = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterClockwise) std::reverse(square.begin(), square.end());
  return square;
}

Contour Pentagram(double radius, double centreX, double centreY) {
  Contour star;
  for (int k = 0; k < 5; ++k) {
    // Visits the corners in the order 0, 2, 4, 1, 3, so the contour crosses itself and goes round
    // its centre twice: the nonzero rule fills the centre, the odd rule does not.
    const double angle = 2 * kPi * ((2 * k) % 5) / 5;
    star.push_back({centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)});
  }
  return star;
}

// Appends one shape on top of those already there. The points are put on the fixed-point grid
// here, so tests that need a coordinate off the grid write it into the outline afterwards.
void Add(SvgLoader& drawing, const std::vector<Contour>& outline) {
  TiXmlElement element("path");
  element.SetAttribute("fill", "#102030");
  FixedOutline fixed;
  for (const Contour& contour : outline) fixed.push_back(Fixed(contour));
  drawing.AddShape(fixed, element);
}

// The area the odd rule fills, which is what triangulation will fill.
double OddArea(const Outline& outline) {
  FixedOutline fixed, simple;
  OutlineToFixed(outline, fixed);
  // Simplifying first resolves crossings and makes holes turn against their outer contours, so the
  // signed areas below add up to the filled area.
  ClipperLib::SimplifyPolygons(fixed, simple, ClipperLib::pftEvenOdd);
  double area = 0;
  for (const FixedContour& contour : simple) area += ClipperLib::Area(contour);
  return area / (kFixedScale * kFixedScale);
}

bool Fills(const Outline& outline, PointD point) {
  // An odd negative winding gives -1, which also converts to true, so the turning does not matter.
  return test::WindingNumber(outline, point) % 2;
}

TEST(RemoveHiddenAreas, LeavesALoneShapeWhoseRulesAgreeUntouched) {
  SvgLoader drawing;
  // The inner square turns the other way, so both rules leave the same hole and there is no reason
  // to rewrite the outline.
  Add(drawing, {Square(0, 0, 10, 10), Square(2, 2, 8, 8, false)});
  drawing.shapes[0].outline[0][0].x = 0.29;  // off the grid: any conversion would show
  const Outline before = drawing.shapes[0].outline;
  RemoveHiddenAreas(drawing);
  EXPECT_EQ(drawing.shapes[0].outline, before);
  SvgLoader empty;
  RemoveHiddenAreas(empty);
  EXPECT_TRUE(empty.shapes.empty());
}

TEST(RemoveHiddenAreas, AnIdenticalLaterShapeHidesAnEarlierOneEntirely) {
  SvgLoader drawing;
  Add(drawing, {Square(0, 0, 10, 10)});
  // Turns the other way from the first: hiding must not depend on direction.
  Add(drawing, {Square(0, 0, 10, 10, false)});
  const Outline last = drawing.shapes[1].outline;
  RemoveHiddenAreas(drawing);
  // A hidden shape stays in the list with an empty outline, so the indices of the others do not
  // move.
  EXPECT_TRUE(drawing.shapes[0].outline.empty());
  EXPECT_EQ(drawing.shapes[1].outline, last);
  ASSERT_TRUE(drawing.TessellateAll());
  EXPECT_TRUE(drawing.shapes[0].triangles.empty());
  // The list holds corner points, three to a triangle, and a square takes two triangles.
  EXPECT_EQ(drawing.shapes[1].triangles.size(), 6u);
}

TEST(RemoveHiddenAreas, ASmallShapeInsideALargeOneLeavesAHole) {
  SvgLoader drawing;
  Add(drawing, {Square(0, 0, 10, 10)});
  Add(drawing, {Square(4, 4, 6, 6)});
  const Outline small = drawing.shapes[1].outline;
  RemoveHiddenAreas(drawing);
  // The outer contour and the hole, with an area of 100 - 4 = 96.
  EXPECT_EQ(drawing.shapes[0].outline.size(), 2u);
  EXPECT_NEAR(OddArea(drawing.shapes[0].outline), 96, 1e-9);
  EXPECT_FALSE(Fills(drawing.shapes[0].outline, {5, 5}));
  EXPECT_TRUE(Fills(drawing.shapes[0].outline, {1, 1}));
  EXPECT_EQ(drawing.shapes[1].outline, small);
}

TEST(RemoveHiddenAreas, ALaterEmptyShapeRemovesNothing) {
  // Two ways to be empty: no contour at all, and one contour without points.
  for (const std::vector<Contour>& empty : {std::vector<Contour>{}, std::vector<Contour>{{}}}) {
    SvgLoader drawing;
    Add(drawing, {Square(0, 0, 10, 10)});
    Add(drawing, empty);
    Add(drawing, {Square(20, 20, 30, 30)});
    RemoveHiddenAreas(drawing);
    EXPECT_NEAR(OddArea(drawing.shapes[0].outline), 100, 1e-9);
    EXPECT_TRUE(drawing.shapes[1].outline.empty());
  }
}

TEST(RemoveHiddenAreas, AShapeNothingCoversStillPassesThroughTheGrid) {
  SvgLoader drawing;
  Add(drawing, {Square(0, 0, 10, 10)});
  Add(drawing, {Square(20, 20, 30, 30)});
  drawing.shapes[0].outline[0][2] = {10.29, 10};
  drawing.shapes[1].outline[0][0] = {20, 20.29};
  RemoveHiddenAreas(drawing);
  ASSERT_EQ(drawing.shapes[0].outline.size(), 1u);
  const Contour& cut = drawing.shapes[0].outline[0];
  // The coordinate comes back one grid step low, as 10.28999, which shows that it went through the
  // conversion and was cut off, not rounded. The search covers all points because the cut may
  // start the contour at another corner.
  EXPECT_TRUE(std::any_of(cut.begin(), cut.end(), [](PointD p) { return p.x == 10.28999; }));
  EXPECT_EQ(drawing.shapes[1].outline[0][0].y, 20.29);  // the last shape keeps its own
}

// True means counterclockwise, as in Square.
struct TurningCase {
  bool subjectTurning, firstTurning, secondTurning;
};

// The second case is the one that cancelled out before: the two later squares turn in
// opposite directions, and their overlap must still be cut.
TEST(RemoveHiddenAreas, TwoLaterShapesCutTheirUnionWhicheverWayTheyTurn) {
  const TurningCase cases[] = {
      {true, true, true},   {true, true, false}, {true, false, true},
      {false, false, true}, {false, true, true}, {true, false, false},
  };
  for (const TurningCase& c : cases) {
    SvgLoader drawing;
    Add(drawing, {Square(0, 0, 100, 100, c.subjectTurning)});
    Add(drawing, {Square(30, 30, 60, 60, c.firstTurning)});
    Add(drawing, {Square(40, 40, 70, 70, c.secondTurning)});
    // Taken before the removal, as the coverage check needs the shapes as they were drawn.
    const std::vector<Shape> original = drawing.shapes;
    RemoveHiddenAreas(drawing);
    const Outline& square = drawing.shapes[0].outline;
    // The later squares have 900 each and share 40..60 in both directions, 400, so their union
    // takes 1,400 and leaves 8,600.
    EXPECT_NEAR(OddArea(square), 10000 - (900 + 900 - 400), 1e-9)
        << c.subjectTurning << c.firstTurning << c.secondTurning;
    EXPECT_FALSE(Fills(square, {50, 50})) << "the overlap of the later squares";
    EXPECT_FALSE(Fills(square, {35, 35}));
    EXPECT_TRUE(Fills(square, {10, 10}));
    ASSERT_TRUE(drawing.TessellateAll());
    EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 5000));
  }
}

TEST(RemoveHiddenAreas, LaterShapesCutByTheNonzeroRule) {
  SvgLoader drawing;
  Add(drawing, {Square(0, 0, 100, 100)});
  Add(drawing, {Pentagram(20, 30, 50)});                           // its centre covers too
  Add(drawing, {Square(60, 40, 90, 70), Square(70, 50, 80, 60)});  // same turning: no hole
  // Covers nothing, but keeps the pair of squares from being the last shape, which is treated
  // differently.
  Add(drawing, {Square(200, 200, 210, 210)});
  RemoveHiddenAreas(drawing);
  EXPECT_FALSE(Fills(drawing.shapes[0].outline, {30, 50}));
  EXPECT_FALSE(Fills(drawing.shapes[0].outline, {75, 55}));
  // An earlier star is cut as its nonzero area too: its centre is still filled.
  EXPECT_TRUE(Fills(drawing.shapes[1].outline, {30, 50}));
  EXPECT_TRUE(Fills(drawing.shapes[2].outline, {75, 55}));
}

// The last shape cuts by the nonzero rule but was filled by the odd rule, leaving its centre
// showing neither it nor the square below; alone, it showed a hole that no viewer shows.
TEST(RemoveHiddenAreas, ALastShapeWhoseOddAreaFallsShortFillsItsNonzeroArea) {
  // In both shapes the centre has a winding of 2, so the odd rule alone would leave it open.
  const std::vector<std::vector<Contour>> lastShapes = {
      {Pentagram(20, 50, 50)},
      {Square(30, 30, 70, 70), Square(40, 40, 60, 60)},
  };
  for (const bool alone : {false, true}) {
    for (const std::vector<Contour>& last : lastShapes) {
      SCOPED_TRACE(alone ? "alone" : "over a square");
      SvgLoader drawing;
      if (!alone) Add(drawing, {Square(0, 0, 100, 100)});
      Add(drawing, last);
      const std::vector<Shape> original = drawing.shapes;
      RemoveHiddenAreas(drawing);
      // When alone, shape 0 is the last shape itself, whose centre must be filled.
      if (!alone) {
        EXPECT_FALSE(Fills(drawing.shapes[0].outline, {50, 50}));
      }
      EXPECT_TRUE(Fills(drawing.shapes.back().outline, {50, 50}));
      ASSERT_TRUE(drawing.TessellateAll());
      EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 5000));
    }
  }
}

TEST(RemoveHiddenAreas, ALastShapeWhoseRulesAgreeKeepsItsOutline) {
  const std::vector<std::vector<Contour>> lastShapes = {
      {Square(30, 30, 70, 70)},
      {Square(30, 30, 70, 70), Square(40, 40, 60, 60, false)},
      {{{30, 30}, {40, 40}, {40, 30}, {30, 40}}},  // a figure of eight: both rules fill both lobes
  };
  for (const std::vector<Contour>& last : lastShapes) {
    SvgLoader drawing;
    Add(drawing, {Square(0, 0, 100, 100)});
    Add(drawing, last);
    // A value off the grid, set after Add, so the exact comparison below fails if the outline is
    // converted or rebuilt.
    drawing.shapes[1].outline[0][0].x = 30.29;
    const Outline before = drawing.shapes[1].outline;
    RemoveHiddenAreas(drawing);
    EXPECT_EQ(drawing.shapes[1].outline, before);
  }
}

TEST(RemoveHiddenAreas, AShapeTheLibraryRefusesCountsAsAFailedCut) {
  SvgLoader drawing;
  Add(drawing, {Square(0, 0, 10, 10)});
  Add(drawing, {Square(20, 20, 30, 30)});
  Add(drawing, {Square(40, 40, 50, 50)});
  Add(drawing, {Square(60, 60, 70, 70)});
  // Beyond the library's range of 2^62 - 1 fixed-point units, yet inside a 64-bit integer.
  drawing.shapes[1].outline[0][1].x = 5e13;
  const Outline last = drawing.shapes[3].outline;
  // The library throws on coordinates out of range, and the removal has to deal with that itself.
  // A shape whose cut fails ends up empty instead of being left uncut.
  ASSERT_NO_THROW(RemoveHiddenAreas(drawing));
  EXPECT_TRUE(drawing.shapes[0].outline.empty());  // the refused shape is one of its clips
  EXPECT_TRUE(drawing.shapes[1].outline.empty());  // refused as a subject
  // Comes after the refused shape, and only later shapes cut a shape, so it keeps its full area.
  EXPECT_NEAR(OddArea(drawing.shapes[2].outline), 100, 1e-9);
  EXPECT_EQ(drawing.shapes[3].outline, last);
}

TEST(RemoveHiddenAreas, ChangesNeitherColoursNorTheNumberOfShapes) {
  SvgLoader drawing;
  test::AddRandomShapes(drawing, {20, 100.0}, 7);
  std::vector<std::int32_t> colours;
  for (const Shape& shape : drawing.shapes) colours.push_back(shape.colour);
  RemoveHiddenAreas(drawing);
  ASSERT_EQ(drawing.shapes.size(), colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    EXPECT_EQ(drawing.shapes[i].colour, colours[i]);
    // Removal only changes outlines; triangles come from TessellateAll, which is not called here.
    EXPECT_TRUE(drawing.shapes[i].triangles.empty());
  }
}

TEST(Coverage, RandomDrawingsShowEveryVisiblePartExactlyOnce) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SvgLoader drawing;
    test::AddRandomShapes(drawing, {300, 100.0}, seed);
    // Both the removal and the tessellation change the drawing, so the check compares against this
    // copy.
    const std::vector<Shape> original = drawing.shapes;
    const auto start = std::chrono::steady_clock::now();
    RemoveHiddenAreas(drawing);
    ASSERT_TRUE(drawing.TessellateAll());
    const auto meshed = std::chrono::steady_clock::now();
    const test::CoverageResult result = test::CheckCoverage(original, drawing.shapes, 20000, seed);
    const auto checked = std::chrono::steady_clock::now();
    EXPECT_EQ(result.failures, 0) << "seed " << seed << ": " << result.firstFailure;
    // The check means something only if most points were checked and most of those are
    // covered by some shape.
    EXPECT_GT(result.samples, 19000) << "seed " << seed;
    EXPECT_GT(result.visible, result.samples / 2) << "seed " << seed;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    // The times are recorded with the test results, not asserted, so a slow machine cannot fail
    // the test.
    RecordProperty("seed" + std::to_string(seed) + "_mesh_ms",
                   std::to_string(Milliseconds(meshed - start).count()));
    RecordProperty("seed" + std::to_string(seed) + "_check_ms",
                   std::to_string(Milliseconds(checked - meshed).count()));
  }
}

// Runs of shapes that share no area (a gradient's rings and stripes) are cut only by what
// lies above the run, and cut what lies below it as one shape; a long outline below them
// takes the removal through its cells, which keep the runs apart as well.
TEST(Coverage, RunsOfShapesThatShareNoAreaShowEveryVisiblePartExactlyOnce) {
  // The inner contour runs through its angles backwards, so it turns against the outer one and
  // leaves a hole. Rings whose radii follow on use the same 64 directions and so share their edge
  // without overlapping, as a disjoint run requires.
  const auto addRing = [](SvgLoader& drawing, double inner, double outer, std::uint32_t run) {
    Contour outside, inside;
    for (int k = 0; k < 64; ++k) {
      const double angle = 2 * kPi * k / 64;
      outside.push_back({50 + outer * std::cos(angle), 50 + outer * std::sin(angle)});
      inside.push_back({50 + inner * std::cos(-angle), 50 + inner * std::sin(-angle)});
    }
    // With an inner radius of 0 the inner contour would be 64 copies of the centre, so the
    // innermost ring is a plain disc.
    if (inner > 0)
      Add(drawing, {outside, inside});
    else
      Add(drawing, {outside});
    // Set on the shape Add has just appended.
    drawing.shapes.back().disjointRun = run;
  };
  const auto addStripes = [](SvgLoader& drawing, std::uint32_t run) {
    for (int k = 0; k < 30; ++k) {
      // Each stripe starts where the one before ends: 30 stripes of width 2 fill 10 to 70.
      Add(drawing, {Square(10 + 2 * k, 20, 12 + 2 * k, 70)});
      drawing.shapes.back().disjointRun = run;
    }
  };
  for (const bool longOutlineBelow : {false, true}) {
    SCOPED_TRACE(longOutlineBelow ? "with a long outline below" : "without");
    SvgLoader drawing;
    if (longOutlineBelow) {
      Contour wavy;
      for (int k = 0; k < 6000; ++k) {
        const double angle = 2 * kPi * k / 6000, radius = k % 2 ? 45 : 40;
        wavy.push_back({50 + radius * std::cos(angle), 50 + radius * std::sin(angle)});
      }
      Add(drawing, {wavy});
    }
    test::AddRandomShapes(drawing, {40, 100.0}, 11);
    for (int ring = 0; ring < 30; ++ring) addRing(drawing, ring, ring + 1, 1);
    test::AddRandomShapes(drawing, {10, 100.0}, 12);
    // The two sets of stripes follow each other directly and cover the same area, so they need
    // different run numbers: within one run, shapes are not cut by each other.
    addStripes(drawing, 2);
    addStripes(drawing, 3);  // a second run right over the first hides it
    test::AddRandomShapes(drawing, {10, 100.0}, 13);
    for (int ring = 0; ring < 20; ++ring) addRing(drawing, ring * 2, ring * 2 + 2, 4);
    const std::vector<Shape> original = drawing.shapes;
    RemoveHiddenAreas(drawing);
    ASSERT_TRUE(drawing.TessellateAll());
    EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 20000));
  }
}

TEST(Coverage, TheCheckerFindsOverlapsGapsAndWrongShapes) {
  SvgLoader drawing;
  Add(drawing, {Square(0, 0, 10, 10)});
  Add(drawing, {Square(5, 5, 15, 15)});
  const std::vector<Shape> original = drawing.shapes;

  // Both squares keep their full triangles, so 5..10 in each direction is covered twice.
  SvgLoader overlapping = drawing;  // hidden areas never removed
  ASSERT_TRUE(overlapping.TessellateAll());
  EXPECT_FALSE(test::CoversVisibleAreas(original, overlapping.shapes, 2000));

  // This one has to pass, so that the failures below come from the damage done to copies of it.
  SvgLoader correct = drawing;
  RemoveHiddenAreas(correct);
  ASSERT_TRUE(correct.TessellateAll());
  EXPECT_TRUE(test::CoversVisibleAreas(original, correct.shapes, 2000));

  SvgLoader gap = correct;
  // Drops three points, the last triangle, and leaves part of the first square bare.
  gap.shapes[0].triangles.resize(gap.shapes[0].triangles.size() - 3);
  EXPECT_FALSE(test::CoversVisibleAreas(original, gap.shapes, 2000));

  SvgLoader swapped = correct;
  // Covers the same area as before, but with the wrong shape in each place, so the checker must
  // compare which shape covers a point and not just whether one does.
  std::swap(swapped.shapes[0].triangles, swapped.shapes[1].triangles);
  EXPECT_FALSE(test::CoversVisibleAreas(original, swapped.shapes, 2000));

  SvgLoader stray = correct;
  // Adds a triangle beyond both squares, where nothing was drawn.
  stray.shapes[1].triangles.insert(stray.shapes[1].triangles.end(), {{20, 20}, {30, 20}, {20, 30}});
  EXPECT_FALSE(test::CoversVisibleAreas(original, stray.shapes, 2000));
}

}  // namespace
}  // namespace korvane
