/*
 * Checks that cutting an outline of many contours into tiles changes neither its area nor the
 * picture, and that a small outline comes out untouched. The shapes are squares turning either
 * way, and the mesh is held against a known area, the triangles of the uncut outline, or the
 * visible areas of the drawing.
 */
#include "geometry/tessellation_tiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "geometry/tessellator.h"
#include "support/coverage_checker.h"

namespace korvane {
namespace {

Contour Square(double x0, double y0, double side, bool counterClockwise) {
  Contour square = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  if (!counterClockwise) std::reverse(square.begin(), square.end());
  return square;
}

// A 90 x 90 field with a 30 x 30 grid of unit holes, turning either way.
Outline FieldWithHoles() {
  Outline outline = {Square(0, 0, 90, true)};
  for (int row = 0; row < 30; ++row)
    for (int column = 0; column < 30; ++column)
      outline.push_back(Square(3 * column + 1, 3 * row + 1, 1, (row + column) % 2 == 0));
  return outline;
}

// Each area counts as positive, so overlapping triangles raise the sum instead of cancelling out.
double TriangleArea(const std::vector<PointD>& t) {
  double area = 0;
  for (std::size_t k = 2; k < t.size(); k += 3)
    area += std::fabs((t[k - 1].x - t[k - 2].x) * (t[k].y - t[k - 2].y) -
                      (t[k].x - t[k - 2].x) * (t[k - 1].y - t[k - 2].y)) /
            2;
  return area;
}

TEST(TessellateInTiles, CutsAnOutlineOfManyContoursIntoBoundedTilesOfTheSameArea) {
  const Outline outline = FieldWithHoles();
  std::vector<Outline> tiles;
  ASSERT_TRUE(CutIntoTiles(outline, tiles));
  EXPECT_GT(tiles.size(), 1u);
  // The bound is on contours, holes included, not on vertices.
  for (const Outline& tile : tiles) EXPECT_LE(tile.size(), 2 * kMaxContoursPerTile);

  Tessellator tessellator;
  std::vector<PointD> triangles;
  ASSERT_TRUE(TessellateInTiles(tessellator, outline, triangles));
  // 8100 for the field less 900 unit holes: 7200.
  EXPECT_NEAR(TriangleArea(triangles), 90.0 * 90.0 - 900.0, 1e-6);
}

TEST(TessellateInTiles, KeepsEveryVertexOfASmallOutlineAsItIs) {
  const Outline outline = {Square(0.29, 0.31, 10, true), Square(2.123456789, 2, 1, true)};
  Tessellator whole, tiled;
  std::vector<PointD> expected, triangles;
  ASSERT_TRUE(whole.TessellateShape(outline, expected));
  ASSERT_TRUE(TessellateInTiles(tiled, outline, triangles));
  // Exact equality, order included: one rounded coordinate fails it.
  EXPECT_EQ(triangles, expected);
}

// A background under many small shapes is what hidden-area removal turns into one face with
// as many holes: the tiled mesh still shows every visible part exactly once.
TEST(TessellateInTiles, ABackgroundUnderManyShapesStillCoversItsVisibleArea) {
  SvgLoader drawing;
  TiXmlElement element("rect");
  element.SetAttribute("fill", "#808080");
  auto add = [&](const Contour& contour) {
    FixedContour fixed;
    for (const PointD& point : contour) fixed.push_back(ToFixed(point));
    drawing.AddShape(fixed, element);
  };
  add(Square(0, 0, 100, true));
  // A square reaches at most 1 + 1.5 = 2.5 into its column of 3.3, and the last ends below 98.4,
  // inside the background.
  for (int k = 0; k < 700; ++k)  // apart from each other, some turning each way
    add(Square((k % 30) * 3.3 + 0.2 + std::fmod(k * 0.37, 1.0), (k / 30) * 4.1 + 0.3, 1.5,
               k % 3 == 0));
  // Copied first, because the removal rewrites the shapes in place.
  const std::vector<Shape> original = drawing.shapes;
  RemoveHiddenAreas(drawing);
  // With fewer holes the drawing would not put the tiling to the test.
  ASSERT_GT(drawing.shapes[0].outline.size(), kMaxContoursPerTile);
  ASSERT_TRUE(drawing.TessellateAll());
  EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 20000));
}

}  // namespace
}  // namespace korvane
