#include "output/quad_pairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/hidden_area_removal.h"
#include "output/triangle_writer.h"
#include "output/written_mesh.h"
#include "preview/ldraw_reading.h"
#include "support/mesh_checker.h"
#include "support/random_drawing.h"
#include "support/written_bytes.h"

namespace korvane {
namespace {

using test::WrittenBytes;

int CountLines(const std::string& text, char type) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.rfind(type, 0) == 0;
  return count;
}

// Two triangles as the triangulation might hand them over: any corner first, either order.
struct PairCase {
  const char* name;
  std::vector<PointD> first, second;
  bool sameShape;
  int quads;
};

const PairCase kPairs[] = {
    {"square", {{0, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, 0}, {1, 1}}, true, 1},
    {"kite, its shared edge given from its other end",
     {{2, 0}, {0, 1}, {-2, 0}},
     {{-2, 0}, {0, -3}, {2, 0}},
     true,
     1},
    // Concave at (1, 1): the quadrilateral 0,0 4,0 1,1 0,4.
    {"dart", {{0, 0}, {4, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 4}}, true, 0},
    // (1, 0) lies on the line from (0, 0) to (2, 0): a triangle cut in two, not a quadrilateral.
    {"flat corner", {{1, 0}, {2, 0}, {1, 1}}, {{1, 0}, {1, 1}, {0, 0}}, true, 0},
    // A hair off that line, less than a written step there: rounding could have made the turn.
    {"corner a hair from flat",
     {{1, 99.99999}, {2, 100}, {1, 101}},
     {{1, 99.99999}, {1, 101}, {0, 100}},
     true,
     0},
    {"turning the other way", {{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, true, 0},
    {"two colours", {{0, 0}, {0, 1}, {1, 1}}, {{1, 0}, {0, 0}, {1, 1}}, false, 0},
    {"only a corner shared", {{0, 0}, {0, 1}, {1, 1}}, {{1, 1}, {2, 1}, {2, 2}}, true, 0},
};

TEST(QuadPairs, WritesAConvexPairOfOneColourAsOneLineAndEveryOtherPairAsTwoTriangles) {
  for (const PairCase& test : kPairs) {
    SCOPED_TRACE(test.name);
    SvgLoader drawing;
    drawing.shapes.emplace_back().triangles = test.first;
    if (test.sameShape) {
      drawing.shapes[0].triangles.insert(drawing.shapes[0].triangles.end(), test.second.begin(),
                                         test.second.end());
    } else {
      drawing.shapes.emplace_back().triangles = test.second;
      drawing.shapes[1].colour = 4;
    }
    PairTrianglesIntoQuads(drawing.shapes);
    for (const bool certified : {false, true}) {
      LDrawWriting writing;
      writing.quads = true;
      writing.certifyWinding = certified;
      const std::string text = WrittenBytes(drawing, writing);
      EXPECT_EQ(CountLines(text, '4'), test.quads) << text;
      EXPECT_EQ(CountLines(text, '3'), 2 - 2 * test.quads) << text;
      EXPECT_TRUE(test::IsCleanMesh(
          text, certified ? test::FacingSide::kFront : test::FacingSide::kEither));
    }
  }
}

// The triangles as a reader draws them, each from its least corner, in a fixed order: the
// same set whatever the lines they came in.
std::vector<std::array<double, 7>> TriangleSet(const std::string& text) {
  std::vector<std::array<double, 7>> set;
  for (const PreviewTriangle& triangle : ReadLDrawTriangles(text).triangles) {
    std::array<PointD, 3> c = triangle.corners;
    const auto least = std::min_element(c.begin(), c.end(), [](const PointD& p, const PointD& q) {
      return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    std::rotate(c.begin(), least, c.end());
    set.push_back(
        {static_cast<double>(triangle.colour), c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y});
  }
  std::sort(set.begin(), set.end());
  return set;
}

// On a mesh as the converter writes it, cleaned on its written numbers, a reader of the quads
// gets back exactly the triangles of the plain file, in either winding, on any thread count.
TEST(QuadPairs, KeepEveryTriangleOfACleanedMesh) {
  SvgLoader drawing;
  test::AddRandomShapes(drawing, {300, 100.0}, 5);
  RemoveHiddenAreas(drawing);
  ASSERT_TRUE(drawing.TessellateAll());
  CleanWrittenMesh(drawing.shapes);
  for (const bool certified : {false, true}) {
    SCOPED_TRACE(certified ? "certified" : "plain");
    LDrawWriting plain;
    plain.certifyWinding = certified;
    const std::string triangles = WrittenBytes(drawing, plain);
    SvgLoader paired = drawing, pairedOnOne = drawing;
    PairTrianglesIntoQuads(paired.shapes);
    PairTrianglesIntoQuads(pairedOnOne.shapes, 1);
    LDrawWriting quads = plain;
    quads.quads = true;
    const std::string written = WrittenBytes(paired, quads);
    EXPECT_EQ(written, WrittenBytes(pairedOnOne, quads));
    EXPECT_EQ(TriangleSet(written), TriangleSet(triangles));
    const int quadLines = CountLines(written, '4');
    EXPECT_GT(quadLines, CountLines(triangles, '3') / 5);
    const test::MeshFaults faults =
        test::CheckMesh(written, certified ? test::FacingSide::kFront : test::FacingSide::kEither);
    EXPECT_EQ(faults.degenerate + faults.junctions + faults.turnedAway + faults.unreadable, 0)
        << faults.firstFault;
  }
}

}  // namespace
}  // namespace korvane
