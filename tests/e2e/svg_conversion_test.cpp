// Runs the built Korvane on small drawings and compares the whole output with reviewed files.
// To renew a golden after a deliberate change, run Korvane on the fixture in tests/fixtures/svg
// (it writes the .ldr beside it) and look at the drawing again before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "preview/ldraw_reading.h"
#include "support/files.h"

namespace korvane::test {
namespace {

struct Conversion {
  RunResult run;
  bool wroteOutput = false;
  std::string output;
};

// Converts a copy of the fixture in a fresh directory, so nothing is written into the tree.
Conversion ConvertFixture(const std::string& name) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/" + name + ".svg";
  WriteFile(input, ReadFile(FixturePath("svg/" + name + ".svg")));
  Conversion conversion;
  conversion.run = RunKorvane({input});
  const std::string output = directory.path() + "/" + name + ".ldr";
  conversion.wroteOutput = FileExists(output);
  if (conversion.wroteOutput) conversion.output = ReadFile(output);
  return conversion;
}

TEST(SvgConversion, WritesTheReviewedTrianglesOfEachDrawing) {
  const char* drawings[] = {"painter_order", "basic_shapes", "path_letters", "walk", "lone_shape"};
  for (const char* name : drawings) {
    SCOPED_TRACE(name);
    const Conversion conversion = ConvertFixture(name);
    EXPECT_EQ(conversion.run.status, 0);
    EXPECT_EQ(conversion.run.standardOutput, "");
    EXPECT_EQ(conversion.run.standardError, "");
    ASSERT_TRUE(conversion.wroteOutput);
    EXPECT_EQ(conversion.output, ReadFile(FixturePath(std::string("svg/") + name + ".ldr")));
  }
}

// The distinct corners of every triangle written, in drawing units.
std::vector<PointD> CornersWritten(const std::string& ldraw) {
  std::vector<PointD> corners;
  for (const PreviewTriangle& triangle : ReadLDrawTriangles(ldraw).triangles)
    corners.insert(corners.end(), triangle.corners.begin(), triangle.corners.end());
  std::sort(corners.begin(), corners.end(),
            [](PointD a, PointD b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  return corners;
}

struct RelativeCase {
  const char* data;
  std::vector<PointD> corners;  // sorted by x, then y
};

// Every new point of a relative command moves on from the end of the segment before it, the
// first from the point before the command, as SVG viewers place them.
TEST(SvgConversion, RelativePointsMoveOnFromTheSegmentBefore) {
  const RelativeCase cases[] = {
      {"m10,10l10,0 0,10z", {{10, 10}, {20, 10}, {20, 20}}},
      {"m1,1 2,0 0,2z", {{1, 1}, {3, 1}, {3, 3}}},
      // (15, 5) and (5, 15) lie on an edge, where no triangle keeps a corner.
      {"M5,5h10 20V0z", {{5, 5}, {35, 0}, {35, 5}}},
      {"M5,5v10 20H0z", {{0, 35}, {5, 5}, {5, 35}}},
      {"M0,0c1,1 2,2 3,1 1,1 2,2 3,-1 1,1 2,2 0,5z", {{0, 0}, {3, 1}, {6, 0}, {6, 5}}},
      {"M0,0s1,1 3,0 1,1 3,5z", {{0, 0}, {3, 0}, {6, 5}}},
      {"M0,0q1,1 3,0 1,1 3,5z", {{0, 0}, {3, 0}, {6, 5}}},
      {"M0,0t3,0 3,5z", {{0, 0}, {3, 0}, {6, 5}}},
      {"M0,0a1,1 0 0 1 3,0 1,1 0 0 1 3,5z", {{0, 0}, {3, 0}, {6, 5}}},
      {"m5.25 18.225 9.15-12.45h4.35L9.6 18.225H5.25z",
       {{5.25, 18.225}, {9.6, 18.225}, {14.4, 5.775}, {18.75, 5.775}}},
  };
  for (const RelativeCase& c : cases) {
    SCOPED_TRACE(c.data);
    TemporaryDirectory directory;
    const std::string input = directory.path() + "/relative.svg";
    WriteFile(input, std::string("<svg><path d=\"") + c.data + "\" fill=\"#FF0000\"/></svg>");
    const RunResult run = RunKorvane({input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
    const std::vector<PointD> corners =
        CornersWritten(ReadFile(directory.path() + "/relative.ldr"));
    ASSERT_EQ(corners.size(), c.corners.size());
    for (std::size_t k = 0; k < corners.size(); ++k) {
      // Six significant digits of a truncated fixed-point value.
      EXPECT_NEAR(corners[k].x, c.corners[k].x, 1e-4) << "corner " << k;
      EXPECT_NEAR(corners[k].y, c.corners[k].y, 1e-4) << "corner " << k;
    }
  }
}

TEST(SvgConversion, ShapesWithoutAreaStillConvertToAnEmptyFile) {
  const Conversion conversion = ConvertFixture("only_degenerate");
  EXPECT_EQ(conversion.run.status, 0);
  EXPECT_EQ(conversion.run.standardError, "");
  ASSERT_TRUE(conversion.wroteOutput);
  EXPECT_EQ(conversion.output, "");
}

TEST(SvgConversion, FailsWithTheReasonsWhenNoElementIsAShape) {
  TemporaryDirectory directory;
  const std::string input = directory.path() + "/no_shape.svg";
  WriteFile(input, ReadFile(FixturePath("svg/no_shape.svg")));
  const RunResult run = RunKorvane({input});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError,
            "Korvane: " + input +
                ": no shape found (1 path elements with unreadable path data, 1 rect elements "
                "without x, y, width or height)\n");
  EXPECT_FALSE(FileExists(directory.path() + "/no_shape.ldr"));
}

}  // namespace
}  // namespace korvane::test
