// The mesh cleaned on its written numbers: small cases that show each repair, and every corpus
// drawing in both readings, each still showing every visible part of the drawing once.
#include "output/written_mesh.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"
#include "geometry/hidden_area_removal.h"
#include "output/triangle_writer.h"
#include "support/coverage_checker.h"
#include "support/files.h"
#include "support/mesh_checker.h"

namespace korvane {
namespace {

std::string AsLDraw(const std::vector<Shape>& shapes) {
  std::string text;
  char line[kMaxTriangleLine];
  for (const Shape& shape : shapes)
    for (std::size_t t = 0; t + 2 < shape.triangles.size(); t += 3)
      text.append(line, FormatTriangleLine(shape.colour, shape.triangles[t], shape.triangles[t + 1],
                                           shape.triangles[t + 2], line));
  return text;
}

Shape Triangles(std::vector<PointD> corners) {
  Shape shape;
  shape.colour = kDirectColourBase;
  shape.triangles = std::move(corners);
  return shape;
}

std::size_t TriangleCount(const std::vector<Shape>& shapes) {
  std::size_t count = 0;
  for (const Shape& shape : shapes) count += shape.triangles.size() / 3;
  return count;
}

double Area(const std::vector<Shape>& shapes) {
  double area = 0;
  for (const Shape& shape : shapes)
    for (std::size_t t = 0; t + 2 < shape.triangles.size(); t += 3)
      area += std::abs(
          TwiceSignedArea(shape.triangles[t], shape.triangles[t + 1], shape.triangles[t + 2]));
  return area / 2;
}

struct RepairCase {
  const char* name;
  std::vector<Shape> shapes;
  std::size_t trianglesAfter;
};

// A unit square of two triangles beside a 1-by-2 rect: the square's corner (1, 1) lies inside
// the rect's left edge, as the hidden-area cut leaves one shape's corners on another's edge.
const std::vector<Shape> kJunction = {
    Triangles({{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}}),
    Triangles({{1, 0}, {1, 2}, {2, 0}, {2, 0}, {1, 2}, {2, 2}}),
};

std::vector<RepairCase> RepairCases() {
  return {
      {"T-junction across shapes", kJunction, 5},
      // 0.1000001 and 0.1 are both written 0.1: the triangle has a repeated corner in the file.
      {"corners that meet when written",
       {Triangles({{0, 0}, {0, 1}, {1, 0}, {0.1, 0}, {0.1000001, 0.5}, {0.1000001, 0}})},
       1},
      // 0.001 tall over a base 1000 long, in a drawing 1000 across: thinner than the
      // tolerance, a line where numbers near 1000 are written to three decimals. Its apex lies
      // on the big triangle's edge, which is cut there, so that its pieces cover the sliver.
      {"sliver under the tolerance",
       {Triangles({{0, 1000}, {0, 2000}, {1000, 1000}}),
        Triangles({{0, 1000}, {1000, 1000}, {500, 999.999}})},
       2},
      {"clean mesh unchanged", {Triangles({{0, 0}, {0, 1}, {1, 0}})}, 1},
  };
}

TEST(WrittenMesh, RepairsEachFaultAndKeepsTheArea) {
  for (RepairCase& repair : RepairCases()) {
    SCOPED_TRACE(repair.name);
    const double area = Area(repair.shapes);
    CleanWrittenMesh(repair.shapes, 1);
    EXPECT_EQ(TriangleCount(repair.shapes), repair.trianglesAfter);
    EXPECT_TRUE(test::IsCleanMesh(AsLDraw(repair.shapes)));
    EXPECT_NEAR(Area(repair.shapes), area, 1e-6);
  }
}

// Corners that lie on the long edge of a thin triangle, far from its far end, and must stay
// where they are: sliding one along the thin triangle stretches the triangles on it into a
// wedge.
struct SliverCase {
  const char* name;
  std::vector<Shape> shapes;
  PointD kept;
};

std::vector<SliverCase> SliverCases() {
  return {
      // A band a hair high joining a U's two arms (a gradient's band boundary a hair above the
      // inner edge of a stroke): the tessellation's triangles of it, the first a sliver under
      // the written precision and the next one barely over it, flat as a whole with the arm's
      // inner corner (40, 2) on its long edge, which must not slide to the far end at (8, 2).
      {"flat sliver",
       {Triangles({{8, 2},
                   {8, 10.2116},
                   {7, 10.2116},
                   {8, 2},
                   {7, 10.2116},
                   {7, 1.99999},
                   {8, 2},
                   {7, 1.99999},
                   {41, 1.99999},
                   {8, 2},
                   {41, 1.99999},
                   {40, 2},
                   {40, 10.2116},
                   {40, 2},
                   {41, 1.99999},
                   {40, 10.2116},
                   {41, 1.99999},
                   {41, 10.2116}})},
       {40, 2}},
      // A book's page edge, a stroke and the bands of a gradient meeting at y = 4 (an icon's
      // triangles): the stroke's corner (15.50007, 4) beside (15.5, 3.99997) makes a needle 39
      // long whose tip is the page edge's corner (54.55755, 4). A band's corner (20.97565, 4)
      // lies on the needle's long edge near its base; welded to the tip, the page edge's
      // triangle reached across the page to it.
      {"needle",
       {Triangles({{53.94805, 4}, {20.97565, 4}, {53.87419, 3.64158}}),
        Triangles({{54.6303, 0.47515}, {54.55755, 4}, {54.1227, 0.5087}}),
        Triangles({{15.50034, 0.99999}, {15.50034, 4}, {15.50007, 4}}),
        Triangles({{54.55755, 4}, {15.85355, 4.14642}, {15.50007, 4}}),
        Triangles({{15.5, 3.99997}, {8.99999, 4.99997}, {8.5, 3.99997}})},
       {54.55755, 4}},
  };
}

TEST(WrittenMesh, CornersOnAThinTriangleStayInPlace) {
  for (SliverCase& sliver : SliverCases()) {
    SCOPED_TRACE(sliver.name);
    const double area = Area(sliver.shapes);
    CleanWrittenMesh(sliver.shapes, 1);
    // Only the slivers' area, under a thousandth, may go.
    EXPECT_NEAR(Area(sliver.shapes), area, 1e-3);
    // Within the written precision: corners are moved to their written values.
    bool kept = false;
    for (const Shape& shape : sliver.shapes)
      for (const PointD& corner : shape.triangles)
        kept = kept || std::hypot(corner.x - sliver.kept.x, corner.y - sliver.kept.y) < 1e-4;
    EXPECT_TRUE(kept);
  }
}

TEST(WrittenMesh, SplitKeepsTheWindingAndTheOrder) {
  std::vector<Shape> shapes = kJunction;
  CleanWrittenMesh(shapes, 1);
  ASSERT_EQ(shapes[1].triangles.size(), 9u);
  // The rect's first triangle, cut at (1, 1), comes first in its place, in its winding.
  for (std::size_t t = 0; t < 9; t += 3)
    EXPECT_LT(TwiceSignedArea(shapes[1].triangles[t], shapes[1].triangles[t + 1],
                              shapes[1].triangles[t + 2]),
              0);
  EXPECT_EQ(shapes[1].triangles[6], (PointD{2, 0}));
}

TEST(WrittenMesh, SameForAnyThreadCount) {
  const std::string svg =
      test::ReadFile(KORVANE_SOURCE_DIR "/tests/corpus/svg-maps-italy/italy.svg");
  std::string meshes[2];
  for (int k = 0; k < 2; ++k) {
    SvgLoader drawing;
    drawing.readingOptions.fullSvg = true;
    ASSERT_TRUE(drawing.LoadFromText(svg));
    meshes[k] = AsLDraw(drawing.shapes);
  }
  // LoadFromText runs on every core; the repair alone on one thread must agree with it.
  TiXmlDocument document;
  document.Parse(svg.c_str());
  SvgLoader drawing;
  ASSERT_TRUE(ReadFullSvgDocument(drawing, *document.FirstChildElement("svg")));
  RemoveHiddenAreas(drawing, 1);
  ASSERT_TRUE(drawing.TessellateAll(1));
  CleanWrittenMesh(drawing.shapes, 1);
  EXPECT_EQ(AsLDraw(drawing.shapes), meshes[0]);
  EXPECT_EQ(meshes[0], meshes[1]);
}

// The step comes from the powers of ten around the magnitude; it must be the one the
// logarithm gives, also next to every power of ten and far outside the drawing's range.
TEST(WrittenStep, IsTheSixthDigitsUnitAsTheLogarithmGivesIt) {
  std::vector<double> magnitudes;
  for (int power = -320; power <= 308; ++power) {
    const double value = std::pow(10.0, power);
    double below = value, above = value;
    for (int k = 0; k < 4; ++k) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, INFINITY);
      magnitudes.insert(magnitudes.end(), {below, above});
    }
    magnitudes.insert(magnitudes.end(), {value, value * (1 + 2e-12), value * (1 - 2e-12),
                                         value * 3.7, value * 9.99999});
  }
  std::mt19937_64 engine(5);
  for (int k = 0; k < 100000; ++k) {
    const std::uint64_t bits = engine() >> 1;  // positive
    double value;
    std::memcpy(&value, &bits, sizeof value);
    magnitudes.push_back(value);
  }
  int wrong = 0;
  for (double magnitude : magnitudes) {
    if (!(magnitude > 0) || !std::isfinite(magnitude)) continue;
    const double expected = std::pow(10.0, std::floor(std::log10(magnitude)) - 5);
    if (WrittenStep(magnitude) != expected && wrong++ < 5)
      ADD_FAILURE() << std::hexfloat << magnitude << ": " << WrittenStep(magnitude) << " vs "
                    << expected;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(WrittenStep(0), 0);
  EXPECT_EQ(WrittenStep(INFINITY), 0);
}

// Corners move by the rounding to six digits and by welds within the tolerance; a point
// further than that from every original edge must still lie in the right shape's triangles.
double MovedAtMost(const std::vector<Shape>& shapes) {
  double largest = 0, low = INFINITY, high = -INFINITY;
  for (const Shape& shape : shapes)
    for (const PointD& p : shape.triangles) {
      largest = std::max({largest, std::abs(p.x), std::abs(p.y)});
      low = std::min({low, p.x, p.y});
      high = std::max({high, p.x, p.y});
    }
  return 2 * (5e-6 * largest + 8 * kEdgeContactShare * (high - low));
}

TEST(WrittenMesh, CorpusStillShowsEachVisiblePartOnce) {
  const std::string corpus = KORVANE_SOURCE_DIR "/tests/corpus";
  for (const std::string& folder : test::ListDirectory(corpus))
    for (const std::string& name : test::ListDirectory(corpus + "/" + folder)) {
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".svg") != 0) continue;
      for (const bool full : {false, true}) {
        SCOPED_TRACE(folder + "/" + name + (full ? " --full-svg" : ""));
        TiXmlDocument document((corpus + "/" + folder + "/" + name).c_str());
        ASSERT_TRUE(document.LoadFile());
        const TiXmlElement* svg = document.FirstChildElement("svg");
        ASSERT_NE(svg, nullptr);
        SvgLoader drawing;
        if (!(full ? ReadFullSvgDocument(drawing, *svg) : drawing.WalkGroup(*svg))) continue;
        const std::vector<Shape> original = drawing.shapes;
        RemoveHiddenAreas(drawing);
        ASSERT_TRUE(drawing.TessellateAll());
        CleanWrittenMesh(drawing.shapes);
        EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 20000, 1,
                                             test::FillRule::kNonZero,
                                             MovedAtMost(drawing.shapes)));
      }
    }
}

}  // namespace
}  // namespace korvane
