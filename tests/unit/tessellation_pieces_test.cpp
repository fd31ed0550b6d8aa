#include "geometry/tessellation_pieces.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/outline_pieces.h"
#include "geometry/tessellator.h"
#include "support/coverage_checker.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int64_t kUnit = static_cast<std::int64_t>(kFixedScale);

FixedContour Rect(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                  bool counterClockwise = true) {
  FixedContour rect = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterClockwise) std::reverse(rect.begin(), rect.end());
  return rect;
}

FixedContour Transposed(FixedContour contour) {
  for (FixedPoint& point : contour) std::swap(point.X, point.Y);
  return contour;
}

// A circle whose radius alternates between two values at every point: teeth in every
// direction, so no cut along the grid passes between them everywhere.
FixedContour WavyCircle(int points, double outer, double inner) {
  FixedContour contour;
  for (int k = 0; k < points; ++k) {
    const double angle = 2 * kPi * k / points, radius = (k % 2 == 0 ? outer : inner) * kUnit;
    contour.emplace_back(std::llround(radius * std::cos(angle)),
                         std::llround(radius * std::sin(angle)));
  }
  return contour;
}

// A strip whose top edge is a zigzag along x; leaning, each tooth crosses the next one.
FixedContour Zigzag(int teeth, bool leaning = false) {
  FixedContour contour = {{0, 0}};
  for (int k = 0; k < teeth; ++k)
    contour.emplace_back(k * 1000 + (leaning && k % 2 ? 1500 : 0),
                         10 * kUnit + (k % 2) * 5 * kUnit);
  contour.emplace_back((teeth - 1) * 1000, 0);
  return contour;
}

// A band winding around a centre and back, with enough points per turn not to cross itself.
FixedContour Spiral(int turns, int pointsPerTurn) {
  FixedContour contour;
  const int perArm = turns * pointsPerTurn;
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k <= perArm; ++k) {
      const int step = pass == 0 ? k : perArm - k;
      const double angle = 2 * kPi * step / pointsPerTurn;
      const double radius = (2.0 * step / pointsPerTurn + (pass == 0 ? 1.0 : 0.0)) * kUnit;
      contour.emplace_back(std::llround(radius * std::cos(angle)),
                           std::llround(radius * std::sin(angle)));
    }
  return contour;
}

FixedContour Comb(int teeth) {
  FixedContour contour = {{0, 0}};
  for (int k = 0; k < teeth; ++k) {
    const std::int64_t x = k * kUnit;
    contour.insert(
        contour.end(),
        {{x, kUnit}, {x, 50 * kUnit}, {x + kUnit / 2, 50 * kUnit}, {x + kUnit / 2, kUnit}});
  }
  contour.back() = FixedPoint((teeth - 1) * kUnit + kUnit / 2, 0);
  return contour;
}

// A star of many points joined every few: it crosses itself everywhere.
FixedContour Star(int points, int step) {
  FixedContour contour;
  for (int k = 0; k < points; ++k) {
    const double angle = 2 * kPi * ((k * step) % points) / points;
    contour.emplace_back(std::llround(100 * kUnit * std::cos(angle)),
                         std::llround(100 * kUnit * std::sin(angle)));
  }
  return contour;
}

// A 90 x 90 field with a 30 x 30 grid of unit holes, turning either way.
FixedOutline FieldWithHoles() {
  FixedOutline outline = {Rect(0, 0, 90 * kUnit, 90 * kUnit)};
  for (int row = 0; row < 30; ++row)
    for (int column = 0; column < 30; ++column)
      outline.push_back(Rect((3 * column + 1) * kUnit, (3 * row + 1) * kUnit,
                             (3 * column + 2) * kUnit, (3 * row + 2) * kUnit,
                             (row + column) % 2 == 0));
  return outline;
}

struct Case {
  std::string name;
  FixedOutline outline;
  bool crossesItself = false;
};

std::vector<Case> LongOutlines() {
  return {
      {"wavy circle", {WavyCircle(6000, 400, 380)}},
      {"zigzag along x", {Zigzag(5000)}},
      {"zigzag along y", {Transposed(Zigzag(5000))}},
      {"spiral", {Spiral(30, 100)}},
      {"comb", {Comb(1500)}},
      {"wavy circle as a hole in a rect",
       {Rect(-500 * kUnit, -500 * kUnit, 500 * kUnit, 500 * kUnit), WavyCircle(6000, 400, 380)}},
      {"field of 900 holes", FieldWithHoles()},
      {"leaning zigzag", {Zigzag(3000, true)}, true},
      {"star of 2001 points joined every third", {Star(2001, 3)}, true},
  };
}

double OddArea(const FixedOutline& outline) {
  FixedOutline simple;
  ClipperLib::SimplifyPolygons(outline, simple, ClipperLib::pftEvenOdd);
  double area = 0;
  for (const FixedContour& contour : simple) area += ClipperLib::Area(contour);
  return area;
}

// The union of the pieces' odd areas, each taken on its own.
FixedOutline UnionOfPieces(const std::vector<FixedOutline>& pieces) {
  ClipperLib::Clipper clipper;
  for (const FixedOutline& piece : pieces) {
    FixedOutline simple;
    ClipperLib::SimplifyPolygons(piece, simple, ClipperLib::pftEvenOdd);
    clipper.AddPaths(simple, ClipperLib::ptSubject, true);
  }
  FixedOutline united;
  clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return united;
}

// The pieces cover the outline's odd area exactly once: their areas add up to the area of
// their union (no overlap), and the union differs from the outline by no more than the
// rounding of the crossing points (nothing lost, nothing misplaced).
::testing::AssertionResult PiecesTileTheOutline(const FixedOutline& outline,
                                                const std::vector<FixedOutline>& pieces) {
  // Each crossing point, rounded to the grid, moves a part of an edge by at most a unit:
  // a millionth of the area leaves room for thousands of them.
  const double tolerance = 1e-6 * std::fabs(OddArea(outline));
  double sum = 0;
  for (const FixedOutline& piece : pieces) sum += OddArea(piece);
  const FixedOutline united = UnionOfPieces(pieces);
  double unitedArea = 0;
  for (const FixedContour& contour : united) unitedArea += ClipperLib::Area(contour);
  if (std::fabs(sum - unitedArea) > tolerance)
    return ::testing::AssertionFailure()
           << "pieces overlap: " << sum << " in pieces, union " << unitedArea;
  ClipperLib::Clipper clipper;
  clipper.AddPaths(outline, ClipperLib::ptSubject, true);
  clipper.AddPaths(united, ClipperLib::ptClip, true);
  FixedOutline difference;
  clipper.Execute(ClipperLib::ctXor, difference, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
  double differenceArea = 0;
  for (const FixedContour& contour : difference)
    differenceArea += std::fabs(ClipperLib::Area(contour));
  if (differenceArea > tolerance)
    return ::testing::AssertionFailure() << "pieces and outline differ by " << differenceArea
                                         << " square units of " << OddArea(outline);
  return ::testing::AssertionSuccess();
}

TEST(CutIntoPieces, TilesEveryLongOutlineWithBoundedPieces) {
  for (const Case& c : LongOutlines()) {
    std::vector<FixedOutline> pieces;
    CutIntoPieces(c.outline, pieces);
    EXPECT_GT(pieces.size(), 1u) << c.name;
    std::size_t largest = 0;
    for (const FixedOutline& piece : pieces) {
      std::size_t vertices = 0;
      for (const FixedContour& contour : piece) vertices += contour.size();
      largest = std::max(largest, vertices);
    }
    EXPECT_LE(largest, kMaxPieceVertices) << c.name;
    EXPECT_TRUE(PiecesTileTheOutline(c.outline, pieces)) << c.name;

    // No vertex moves: every point of the outline is a point of some piece.
    std::set<std::pair<std::int64_t, std::int64_t>> kept;
    for (const FixedOutline& piece : pieces)
      for (const FixedContour& contour : piece)
        for (const FixedPoint& point : contour) kept.insert({point.X, point.Y});
    std::size_t missing = 0;
    for (const FixedContour& contour : c.outline)
      for (const FixedPoint& point : contour) missing += kept.count({point.X, point.Y}) == 0;
    EXPECT_EQ(missing, 0u) << c.name;
  }
}

TEST(CutIntoPieces, TheTilingCheckSeesAPieceDroppedOrMisplaced) {
  std::vector<FixedOutline> pieces;
  const FixedOutline wavy = {WavyCircle(6000, 400, 380)};
  CutIntoPieces(wavy, pieces);
  ASSERT_GT(pieces.size(), 3u);
  std::vector<FixedOutline> dropped = pieces;
  dropped.erase(dropped.begin() + 2);
  EXPECT_FALSE(PiecesTileTheOutline(wavy, dropped));
  std::vector<FixedOutline> misplaced = pieces;
  for (FixedContour& contour : misplaced[2])
    for (FixedPoint& point : contour) point.X += kUnit;
  EXPECT_FALSE(PiecesTileTheOutline(wavy, misplaced));
}

Outline FromFixed(const FixedOutline& fixed) {
  Outline outline;
  OutlineFromFixed(outline, fixed);
  return outline;
}

double TriangleArea(const std::vector<PointD>& t) {
  double area = 0;
  for (std::size_t k = 2; k < t.size(); k += 3)
    area += std::fabs((t[k - 1].x - t[k - 2].x) * (t[k].y - t[k - 2].y) -
                      (t[k].x - t[k - 2].x) * (t[k - 1].y - t[k - 2].y)) /
            2;
  return area;
}

bool OnTheGrid(const PointD& point) {
  const auto on = [](double v) {
    return ToPointD(FixedPoint(std::llround(v * kFixedScale), 0)).x == v;
  };
  return on(point.x) && on(point.y);
}

// The triangles of the pieces against the triangles of the whole outline: the same area,
// every vertex on the grid where the outline does not cross itself, the same triangles for
// any thread count, and the mesh shows the outline's odd area exactly once everywhere.
TEST(TessellateInPieces, GivesTheAreaOfTheUncutTriangulation) {
  for (const Case& c : LongOutlines()) {
    const Outline outline = FromFixed(c.outline);
    ASSERT_TRUE(NeedsPieces(outline)) << c.name;
    Tessellator whole;
    std::vector<PointD> expected, triangles, oneThread;
    ASSERT_TRUE(whole.TessellateShape(outline, expected)) << c.name;
    std::string reason;
    ASSERT_TRUE(TessellateInPieces(outline, {}, triangles, 4, reason)) << c.name;
    ASSERT_TRUE(TessellateInPieces(outline, {}, oneThread, 1, reason)) << c.name;
    EXPECT_EQ(triangles, oneThread) << c.name;
    EXPECT_NEAR(TriangleArea(triangles), TriangleArea(expected), 1e-6 * TriangleArea(expected))
        << c.name;
    if (!c.crossesItself) {
      EXPECT_TRUE(std::all_of(triangles.begin(), triangles.end(), OnTheGrid)) << c.name;
    }

    Shape original;
    original.outline = outline;
    Shape meshed = original;
    meshed.triangles = triangles;
    EXPECT_TRUE(test::CoversVisibleAreas({original}, {meshed}, 5000, 1, test::FillRule::kOdd))
        << c.name;
  }
}

// Random outlines against the whole triangulation: stars of random radii that cross each
// other, and closed walks on a lattice that run back over their own edges, at the scale of a
// drawing and near the coordinate limit.
TEST(TessellateInPieces, RandomOutlinesGiveTheAreaOfTheUncutTriangulation) {
  std::mt19937 random(7);
  const auto uniform = [&random] { return random() / 4294967296.0; };
  for (int round = 0; round < 6; ++round) {
    const double scale = round % 2 == 0 ? 1e7 : 1e17;
    FixedOutline outline;
    for (int c = 0; c < 2; ++c) {
      FixedContour& contour = outline.emplace_back();
      double x = 0, y = 0;
      for (int k = 0; k < 700; ++k) {
        if (round < 4) {
          const double angle = 2 * kPi * k / 700, radius = scale * (0.5 + 0.5 * uniform());
          contour.emplace_back(std::llround(radius * std::cos(angle)),
                               std::llround(radius * std::sin(angle)));
        } else {
          (uniform() < 0.5 ? x : y) += uniform() < 0.5 ? -1 : 1;
          contour.emplace_back(std::llround(x * scale / 50), std::llround(y * scale / 50));
        }
      }
    }
    const Outline whole = FromFixed(outline);
    ASSERT_TRUE(NeedsPieces(whole));
    Tessellator tessellator;
    std::vector<PointD> expected, triangles;
    std::string reason;
    ASSERT_TRUE(tessellator.TessellateShape(whole, expected));
    ASSERT_TRUE(TessellateInPieces(whole, {}, triangles, 3, reason));
    EXPECT_NEAR(TriangleArea(triangles), TriangleArea(expected), 1e-6 * TriangleArea(expected))
        << round;
  }
}

TEST(TessellateInPieces, TheCoverageCheckSeesAPieceLeftOut) {
  const Outline outline = FromFixed({WavyCircle(6000, 400, 380)});
  std::vector<FixedOutline> pieces;
  CutIntoPieces({WavyCircle(6000, 400, 380)}, pieces);
  Shape original;
  original.outline = outline;
  Shape meshed = original;
  Tessellator tessellator;
  for (std::size_t k = 0; k < pieces.size(); ++k)
    if (k != pieces.size() / 2) {
      ASSERT_TRUE(tessellator.TessellateShape(FromFixed(pieces[k]), meshed.triangles));
    }
  EXPECT_FALSE(test::CoversVisibleAreas({original}, {meshed}, 20000, 1, test::FillRule::kOdd));
}

TEST(TessellateInPieces, LeavesAnOutlineWithinTheBoundsToTheTessellatorWhole) {
  const Outline outline = FromFixed({Rect(29000, 31000, 1029000, 1031000), WavyCircle(400, 3, 2)});
  EXPECT_FALSE(NeedsPieces(outline));
  SvgLoader drawing;
  drawing.shapes.push_back(Shape{outline, 0, {}});
  ASSERT_TRUE(drawing.TessellateAll());
  Tessellator whole;
  std::vector<PointD> expected;
  ASSERT_TRUE(whole.TessellateShape(outline, expected));
  EXPECT_EQ(drawing.shapes[0].triangles, expected);
}

// A background under many small shapes is what hidden-area removal turns into one face with
// as many holes: the mesh cut into pieces still shows every visible part exactly once.
TEST(TessellateInPieces, ABackgroundUnderManyShapesStillCoversItsVisibleArea) {
  SvgLoader drawing;
  TiXmlElement element("rect");
  element.SetAttribute("fill", "#808080");
  auto add = [&](const FixedContour& contour) { drawing.AddShape(contour, element); };
  add(Rect(0, 0, 100 * kUnit, 100 * kUnit));
  for (int k = 0; k < 700; ++k) {  // apart from each other, some turning each way
    const auto x =
        static_cast<std::int64_t>(((k % 30) * 3.3 + 0.2 + std::fmod(k * 0.37, 1.0)) * kUnit);
    const auto y = static_cast<std::int64_t>(((k / 30) * 4.1 + 0.3) * kUnit);
    add(Rect(x, y, x + 3 * kUnit / 2, y + 3 * kUnit / 2, k % 3 == 0));
  }
  const std::vector<Shape> original = drawing.shapes;
  RemoveHiddenAreas(drawing);
  ASSERT_TRUE(NeedsPieces(drawing.shapes[0].outline));
  ASSERT_TRUE(drawing.TessellateAll());
  EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 20000));
}

}  // namespace
}  // namespace korvane
