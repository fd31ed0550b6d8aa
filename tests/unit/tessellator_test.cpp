/*
 * Tests the tessellator from the inside out. The first tests fill its public buffers by hand and
 * call the steps that turn a GLU primitive into triangles, without GLU running. The later ones
 * pass whole outlines through GLU and judge the mesh by its area, its lack of degenerate triangles
 * and its coverage under the odd rule. A failure is stored in the tessellator as text and outlasts
 * the call that caused it, so the cases mostly build a fresh tessellator each; the last test
 * reuses one on purpose, to show that successful shapes leave nothing behind that alters the next.
 */
#include "geometry/tessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "drawing/svg_loader.h"
#include "support/coverage_checker.h"
#include "support/random_drawing.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact comparison: emitted vertices must be unaltered copies. Minus zero equals zero here, and a
// NaN equals nothing.
bool SameVertex(const Vertex3& a, const Vertex3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Points on a parabola: no three of them are collinear, so no hand-made triangle is dropped.
std::vector<Vertex3> ParabolaPoints(int count) {
  std::vector<Vertex3> points;
  for (int k = 0; k < count; ++k) points.push_back(Vertex3{double(k), double(k * k), 0.0});
  return points;
}

struct PrimitiveCase {
  const char* name;
  std::int32_t type;
  int vertexCount;
  std::vector<std::array<int, 3>> expected;  // indices into the primitive, in emission order
};

// A strip of five gives three triangles, and the middle one, on vertices 1, 2 and 3, comes out as
// 1, 3, 2: in a GL strip every second triangle turns the other way, and the swap undoes that. A
// fan repeats vertex 0 in each triangle. Counts too small for a triangle are no error.
TEST(EmitPrimitive, SplitsEachTypeInItsOwnOrder) {
  const PrimitiveCase cases[] = {
      {"triangles, trailing pair ignored", GL_TRIANGLES, 8, {{0, 1, 2}, {3, 4, 5}}},
      {"triangles, too few", GL_TRIANGLES, 2, {}},
      {"strip swaps every odd triangle", GL_TRIANGLE_STRIP, 5, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}}},
      {"strip of one", GL_TRIANGLE_STRIP, 3, {{0, 1, 2}}},
      {"strip, too few", GL_TRIANGLE_STRIP, 2, {}},
      {"fan", GL_TRIANGLE_FAN, 4, {{0, 1, 2}, {0, 2, 3}}},
      {"fan of five", GL_TRIANGLE_FAN, 5, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
      {"fan, empty", GL_TRIANGLE_FAN, 0, {}},
  };
  for (const PrimitiveCase& c : cases) {
    Tessellator tessellator;
    tessellator.primitiveType = c.type;
    tessellator.primitive = ParabolaPoints(c.vertexCount);
    // Copied before the call, which empties the primitive; the expected indices refer to this
    // copy.
    const std::vector<Vertex3> v = tessellator.primitive;
    tessellator.EmitPrimitive();
    // An ASSERT, because the loop below indexes the collected vertices by the expected count.
    ASSERT_EQ(tessellator.collected.size(), 3 * c.expected.size()) << c.name;
    for (std::size_t t = 0; t < c.expected.size(); ++t)
      for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(SameVertex(tessellator.collected[3 * t + k], v[c.expected[t][k]]))
            << c.name << ", triangle " << t << ", vertex " << k;
    // The vertices are used up, but the type stays as it was set.
    EXPECT_TRUE(tessellator.primitive.empty()) << c.name;
    EXPECT_EQ(tessellator.primitiveType, c.type) << c.name;
    EXPECT_TRUE(tessellator.failureReason.empty()) << c.name;
  }
}

TEST(EmitPrimitive, AnUnsupportedTypeEndsThePolygon) {
  for (std::int32_t type :
       {Tessellator::kNoPrimitiveType, std::int32_t{GL_QUADS}, std::int32_t{GL_LINE_LOOP}}) {
    Tessellator tessellator;
    tessellator.primitiveType = type;
    tessellator.primitive = ParabolaPoints(4);
    tessellator.EmitPrimitive();
    EXPECT_EQ(tessellator.failureReason, "Unsupported mode for tesselation") << type;
    EXPECT_TRUE(tessellator.collected.empty()) << type;
    EXPECT_EQ(tessellator.primitive.size(), 4u) << type;
    // Nothing more of that polygon is kept, even a primitive GLU could rightly report.
    tessellator.primitiveType = GL_TRIANGLES;
    // The four vertices are still there, so as plain triangles they would give one triangle; none
    // appears because the earlier failure still holds.
    tessellator.EmitPrimitive();
    EXPECT_TRUE(tessellator.collected.empty()) << type;
  }
  EXPECT_EQ(Tessellator().primitiveType, 1280);
}

TEST(TessellateShape, AFailedPolygonAddsNoTriangles) {
  Tessellator tessellator;
  tessellator.primitiveType = GL_QUADS;
  tessellator.primitive = ParabolaPoints(4);
  tessellator.EmitPrimitive();
  std::vector<PointD> triangles;
  // The outline is a sound triangle. The call fails only because of the failure recorded above, so
  // starting a shape does not wipe out an earlier error.
  EXPECT_FALSE(tessellator.TessellateShape({{{0, 0}, {1, 0}, {0, 1}}}, triangles));
  EXPECT_TRUE(triangles.empty());
}

// GLU reports its errors, its memory running out among them, only through the error
// callback; a coordinate beyond the range it takes is one that any drawing can show. (The
// readers keep coordinates far inside it.)
TEST(TessellateShape, AnErrorGluReportsFailsTheShape) {
  Tessellator tessellator;
  std::vector<PointD> triangles;
  // GLU accepts coordinates up to 1e150 in magnitude, and 1e200 lies beyond that.
  EXPECT_FALSE(tessellator.TessellateShape({{{0, 0}, {1e200, 0}, {0, 1}}}, triangles));
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves open the wording that follows it.
  EXPECT_EQ(tessellator.failureReason.rfind("the tessellator failed: ", 0), 0u)
      << tessellator.failureReason;
  EXPECT_TRUE(triangles.empty());
}

struct TriangleCase {
  const char* name;
  Vertex3 a, b, c;
  bool kept;
};

// The area has to be taken in three dimensions: the case with area only in z is flat when seen in
// x and y. No tolerance may creep in either, since the very thin case has a cross product of just
// 1e6 * 0 - 1e-9 * 2e6 = -0.002 and must be kept. NaN vertices pass a test for equality, as NaN
// differs even from itself, so it is the area test that must reject them. Clockwise triangles are
// kept in the order given.
TEST(EmitTriangle, DropsEqualVerticesAndZeroArea) {
  const TriangleCase cases[] = {
      {"ordinary", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
      {"clockwise", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true},
      {"a equals b", {1, 1, 0}, {1, 1, 0}, {0, 1, 0}, false},
      {"c equals a", {1, 1, 0}, {2, 0, 0}, {1, 1, 0}, false},
      {"c equals b", {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, false},
      {"minus zero equals zero", {0, 0, 0}, {-0.0, -0.0, 0}, {0, 1, 0}, false},
      {"collinear", {0, 0, 0}, {1, 1, 0}, {3, 3, 0}, false},
      {"differ only in z, area only in z", {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true},
      {"very thin but not flat", {0, 0, 0}, {1e6, 1e-9, 0}, {2e6, 0, 0}, true},
      {"NaN is never equal, and has no area", {kNaN, 0, 0}, {kNaN, 0, 0}, {0, 1, 0}, false},
      {"NaN in one vertex", {0, 0, 0}, {1, kNaN, 0}, {0, 1, 0}, false},
      {"infinity", {0, 0, 0}, {std::numeric_limits<double>::infinity(), 1, 0}, {0, 1, 0}, false},
  };
  for (const TriangleCase& c : cases) {
    Tessellator tessellator;
    tessellator.EmitTriangle(c.a, c.b, c.c);
    ASSERT_EQ(tessellator.collected.size(), c.kept ? 3u : 0u) << c.name;
    if (!c.kept) continue;
    EXPECT_TRUE(SameVertex(tessellator.collected[0], c.a)) << c.name;
    EXPECT_TRUE(SameVertex(tessellator.collected[1], c.b)) << c.name;
    EXPECT_TRUE(SameVertex(tessellator.collected[2], c.c)) << c.name;
  }
}

// Counter-clockwise from the positive x axis, without repeating the first point at the end.
Contour RegularPolygon(int count, double radius, double centreX = 0, double centreY = 0) {
  Contour contour;
  for (int k = 0; k < count; ++k)
    contour.push_back({centreX + radius * std::cos(2 * kPi * k / count),
                       centreY + radius * std::sin(2 * kPi * k / count)});
  return contour;
}

Contour Square(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
  Contour square = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (!counterClockwise) std::reverse(square.begin(), square.end());
  return square;
}

// The index is that of the triangle's first vertex, not the triangle's number. The area is
// unsigned, so either direction counts alike.
double TriangleArea(const std::vector<PointD>& t, std::size_t first) {
  const PointD a = t[first], b = t[first + 1], c = t[first + 2];
  return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

double TotalArea(const std::vector<PointD>& triangles) {
  double area = 0;
  // Written as t + 2 < size because size - 2 would wrap around for an empty list.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) area += TriangleArea(triangles, t);
  return area;
}

void ExpectNoDegenerateTriangle(const std::vector<PointD>& triangles, const char* name) {
  // This ASSERT leaves only the helper, not the calling test; it keeps the loop from reading past
  // the end when the last triangle is incomplete.
  ASSERT_EQ(triangles.size() % 3, 0u) << name;
  for (std::size_t t = 0; t < triangles.size(); t += 3) {
    EXPECT_FALSE(triangles[t] == triangles[t + 1] || triangles[t + 1] == triangles[t + 2] ||
                 triangles[t + 2] == triangles[t])
        << name << ", triangle " << t / 3;
    // Three distinct points can still lie on one line, which the comparison above does not notice.
    EXPECT_GT(TriangleArea(triangles, t), 0.0) << name << ", triangle " << t / 3;
  }
}

std::vector<PointD> Triangulate(const Outline& outline) {
  Tessellator tessellator;
  std::vector<PointD> triangles;
  // An EXPECT, since a gtest ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(tessellator.TessellateShape(outline, triangles));
  return triangles;
}

// A polygon of k sides and radius 10 has the area k / 2 * 100 * sin(2 pi / k). For k = 4 that is
// 200, in two triangles or six points.
TEST(TessellateShape, AConvexPolygonGivesOneTriangleLessThanItHasSidesMinusOne) {
  for (int k = 3; k <= 12; ++k) {
    const std::vector<PointD> triangles = Triangulate({RegularPolygon(k, 10)});
    EXPECT_EQ(triangles.size(), 3u * (k - 2)) << k << "-gon";
    EXPECT_NEAR(TotalArea(triangles), k * 50 * std::sin(2 * kPi / k), 1e-9) << k << "-gon";
  }
}

struct FillCase {
  const char* name;
  Outline outline;
  double area;
};

// Each outline is filled by the odd rule: its single-shape coverage is its odd area.
TEST(TessellateShape, FillsTheOddAreaOfEveryOutline) {
  // Under the odd rule the direction of a contour does not matter: each ring is 100 - 16 = 84. Two
  // squares sharing a 5 x 5 corner lose it from both, 100 + 100 - 2 * 25 = 150. The figure of
  // eight is two triangles of base 10 and height 5, so 50.
  const FillCase cases[] = {
      {"ring, both counter-clockwise", {Square(0, 0, 10, 10), Square(3, 3, 7, 7)}, 84},
      {"ring, inner clockwise", {Square(0, 0, 10, 10), Square(3, 3, 7, 7, false)}, 84},
      {"ring, outer clockwise", {Square(0, 0, 10, 10, false), Square(3, 3, 7, 7)}, 84},
      {"ring, both clockwise", {Square(0, 0, 10, 10, false), Square(3, 3, 7, 7, false)}, 84},
      {"partial overlap is a hole", {Square(0, 0, 10, 10), Square(5, 5, 15, 15)}, 150},
      {"hole touching the boundary", {Square(0, 0, 10, 10), Square(0, 0, 5, 5, false)}, 75},
      {"closing point repeated", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}, 100},
      {"repeated points", {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}}}, 100},
      {"vertex in the middle of an edge", {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}, 100},
      {"figure of eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 50},
      {"off-grid coordinates",
       {RegularPolygon(16, 0.29, 0.1, 0.7)},
       0.29 * 0.29 * 8 * std::sin(kPi / 8)},
  };
  for (const FillCase& c : cases) {
    Shape shape;
    shape.outline = c.outline;
    Shape triangulated = shape;
    Tessellator tessellator;
    ASSERT_TRUE(tessellator.TessellateShape(shape.outline, triangulated.triangles)) << c.name;
    ExpectNoDegenerateTriangle(triangulated.triangles, c.name);
    EXPECT_NEAR(TotalArea(triangulated.triangles), c.area, 1e-9) << c.name;
    // The right total could still hide an overlap that makes up for a gap elsewhere; comparing the
    // coverage tells them apart.
    EXPECT_TRUE(test::CoversVisibleAreas({shape}, {triangulated}, 4000, 1, test::FillRule::kOdd))
        << c.name;
  }
}

TEST(TessellateShape, EmptyOutlinesGiveNoTriangles) {
  // No contour at all, contours without points, and contours of one or two points: all succeed
  // without a triangle, so a caller need not filter them out.
  for (const Outline& outline : {Outline{}, Outline{{}, {}}, Outline{{{1, 1}}, {{0, 0}, {1, 1}}}}) {
    Tessellator tessellator;
    std::vector<PointD> triangles;
    EXPECT_TRUE(tessellator.TessellateShape(outline, triangles));
    EXPECT_TRUE(triangles.empty());
  }
}

// The crossings of a five-pointed star drawn as one contour.
std::vector<PointD> StarCrossings(const Contour& star) {
  std::vector<PointD> crossings;
  const std::size_t n = star.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Edge i crosses edge i + 2 (mod 5) inside the star.
    const PointD a = star[i], b = star[(i + 1) % n], c = star[(i + 2) % n], d = star[(i + 3) % n];
    // Solves a + t (b - a) for the point on the line through c and d. The two edges of a pentagram
    // are never parallel, so the denominator is not zero. Pairing i with i + 2 meets each of the
    // five crossings once.
    const double denominator = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / denominator;
    crossings.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
  }
  return crossings;
}

Contour Pentagram(double radius) {
  const Contour pentagon = RegularPolygon(5, radius);
  Contour star;
  // Takes every second corner, 0, 2, 4, 1, 3, so that each edge is a diagonal of the pentagon.
  for (int k = 0; k < 5; ++k) star.push_back(pentagon[(2 * k) % 5]);
  return star;
}

TEST(TessellateShape, AStarKeepsTheCrossingsGluMadeAndLeavesItsCentreEmpty) {
  const Contour star = Pentagram(10);
  Tessellator tessellator;
  Shape shape, triangulated;
  shape.outline = {star};
  ASSERT_TRUE(tessellator.TessellateShape(shape.outline, triangulated.triangles));
  ExpectNoDegenerateTriangle(triangulated.triangles, "star");
  // Five points fed, then the five crossings GLU made through the combine callback.
  ASSERT_EQ(tessellator.vertexStore.size(), 10u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(tessellator.vertexStore[k].x, star[k].x);
    EXPECT_EQ(tessellator.vertexStore[k].y, star[k].y);
  }
  // GLU's crossings lie within about 1e-7 of the exact ones; what is written is GLU's.
  const std::vector<PointD> expected = StarCrossings(star);
  // Marks the stored vertices that some triangle uses, so that a crossing GLU made but left out of
  // the mesh does not count as found below.
  std::vector<bool> used(tessellator.vertexStore.size(), false);
  for (const PointD& p : triangulated.triangles) {
    bool fromStore = false;
    for (std::size_t k = 0; k < tessellator.vertexStore.size(); ++k) {
      const Vertex3& v = tessellator.vertexStore[k];
      if (v.x == p.x && v.y == p.y) fromStore = used[k] = true;
    }
    EXPECT_TRUE(fromStore) << "(" << p.x << ", " << p.y << ") was neither fed nor made by GLU";
  }
  for (const PointD& crossing : expected) {
    bool found = false;
    // Starts at 5 to skip the points that were fed.
    for (std::size_t k = 5; k < tessellator.vertexStore.size(); ++k)
      if (used[k] && std::hypot(tessellator.vertexStore[k].x - crossing.x,
                                tessellator.vertexStore[k].y - crossing.y) < 1e-6)
        found = true;
    EXPECT_TRUE(found) << "crossing (" << crossing.x << ", " << crossing.y << ")";
  }
  EXPECT_TRUE(test::CoversVisibleAreas({shape}, {triangulated}, 4000, 1, test::FillRule::kOdd));
  // The five points alone: the inner pentagon has winding 2 and stays empty.
  const double r = 10, inner = r * std::cos(2 * kPi / 5) / std::cos(kPi / 5);
  // The first term is the whole star, ten triangles between the centre, a tip and an inner corner,
  // about 112.26. The second is the inner pentagon, about 34.69, which leaves about 77.57. The
  // tolerance is wider than elsewhere because GLU's crossings are not exact.
  EXPECT_NEAR(
      TotalArea(triangulated.triangles),
      5 * 0.5 * r * inner * std::sin(kPi / 5) * 2 - 2.5 * inner * inner * std::sin(2 * kPi / 5),
      1e-5);
}

// Thousands of crossings: the store grows by one vertex per combine callback while GLU holds
// the addresses of all earlier ones, which must stay where they are.
TEST(TessellateShape, ManyCrossingsKeepEveryVertexInPlace) {
  Contour tangle;
  unsigned state = 12345;
  for (int k = 0; k < 400; ++k) {
    // A fixed start and unsigned wrap-around give the same tangle on each run. The shift drops the
    // low bits, which repeat after short periods in such a generator. Coordinates run from 0 to
    // 99.99 in steps of 0.01.
    state = state * 1103515245u + 12345u;
    const double x = (state >> 8) % 10000 / 100.0;
    state = state * 1103515245u + 12345u;
    tangle.push_back({x, (state >> 8) % 10000 / 100.0});
  }
  Shape shape, triangulated;
  shape.outline = {tangle};
  Tessellator tessellator;
  ASSERT_TRUE(tessellator.TessellateShape(shape.outline, triangulated.triangles));
  // Only 400 points are fed, so more than 4600 of these came from the combine callback.
  EXPECT_GT(tessellator.vertexStore.size(), 5000u);
  ExpectNoDegenerateTriangle(triangulated.triangles, "tangle");
  EXPECT_TRUE(test::CoversVisibleAreas({shape}, {triangulated}, 4000, 1, test::FillRule::kOdd));
}

TEST(TessellateAll, TriangulatesEveryShapeAfreshFromTheFirst) {
  SvgLoader drawing;
  drawing.shapes.resize(4);
  drawing.shapes[0].outline = {RegularPolygon(6, 5)};
  drawing.shapes[1].outline = {};
  drawing.shapes[2].outline = {Pentagram(3)};
  drawing.shapes[3].outline = {Square(0, 0, 2, 2)};
  ASSERT_TRUE(drawing.TessellateAll());
  // A hexagon gives 4 triangles, so 12 points. The empty outline after it succeeds without any and
  // must not keep the later shapes from being filled.
  EXPECT_EQ(drawing.shapes[0].triangles.size(), 12u);
  EXPECT_TRUE(drawing.shapes[1].triangles.empty());
  EXPECT_FALSE(drawing.shapes[2].triangles.empty());
  EXPECT_EQ(drawing.shapes[3].triangles.size(), 6u);
  EXPECT_NEAR(TotalArea(drawing.shapes[3].triangles), 4, 1e-12);
  EXPECT_TRUE(drawing.failureReason.empty());
}

// One tessellator serves every shape of a range: what it gives a shape may not depend on the
// shapes before it, whatever their kind (convex ones take GLU's shortcut, others its sweep).
TEST(TessellateShape, AShapeGetsTheSameTrianglesAfterOtherShapes) {
  SvgLoader drawing;
  test::AddRandomShapes(drawing, {300, 100.0}, 5);
  // A star and a ring are not convex, so these two are sure to take the sweep.
  drawing.shapes.emplace_back().outline = {Pentagram(3)};
  drawing.shapes.emplace_back().outline = {Square(0, 0, 4, 4), Square(1, 1, 2, 2)};
  Tessellator reused;
  for (const Shape& shape : drawing.shapes) {
    std::vector<PointD> again, fresh;
    ASSERT_TRUE(reused.TessellateShape(shape.outline, again));
    ASSERT_TRUE(Tessellator().TessellateShape(shape.outline, fresh));
    // Compares exact coordinates and their order, not just the area covered.
    EXPECT_TRUE(again == fresh);
  }
}

}  // namespace
}  // namespace korvane
