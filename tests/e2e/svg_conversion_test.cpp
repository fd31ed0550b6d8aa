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
  std::string input;  // the copy converted, gone by now; diagnostics name it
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
  conversion.input = input;
  conversion.run = RunKorvane({input});
  const std::string output = directory.path() + "/" + name + ".ldr";
  conversion.wroteOutput = FileExists(output);
  if (conversion.wroteOutput) conversion.output = ReadFile(output);
  return conversion;
}

TEST(SvgConversion, WritesTheReviewedTrianglesOfEachDrawing) {
  struct Drawing {
    const char* name;
    const char* warning;  // after "Korvane: <path>: ", or nothing
  };
  const Drawing drawings[] = {
      {"painter_order", nullptr},
      {"basic_shapes", nullptr},
      {"path_letters", nullptr},
      // The switch child tried before the one it draws.
      {"walk",
       "1 of 4 shape elements skipped (1 rect elements without x, y, width or height); "
       "--full-svg reads them, or give every rect its x and y"},
      {"lone_shape", nullptr},
  };
  for (const Drawing& drawing : drawings) {
    SCOPED_TRACE(drawing.name);
    const Conversion conversion = ConvertFixture(drawing.name);
    EXPECT_EQ(conversion.run.status, 0);
    EXPECT_EQ(conversion.run.standardOutput, "");
    EXPECT_EQ(conversion.run.standardError,
              drawing.warning == nullptr
                  ? ""
                  : "Korvane: " + conversion.input + ": " + drawing.warning + "\n");
    ASSERT_TRUE(conversion.wroteOutput);
    EXPECT_EQ(conversion.output,
              ReadFile(FixturePath(std::string("svg/") + drawing.name + ".ldr")));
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

// A drawing that loses shapes converts as before, with the same status and the same bytes,
// and says what it lost in one line each, after the file is written.
struct LossCase {
  const char* name;
  std::string drawing;
  // The same drawing with what it loses left out: the output must not differ.
  std::string without;
  std::vector<std::string> lines;  // after "Korvane: <path>: "
};

TEST(SvgConversion, SaysWhatADrawingThatConvertsLost) {
  const std::string square = R"(<rect x="0" y="0" width="10" height="10" fill="#FF0000"/>)";
  const std::string unreadablePath = R"(<path d="M 1,1L5,1L5,5Z"/>)";
  const std::string rectWithoutX = R"(<rect y="0" width="2" height="2"/>)";
  const std::string openPath = R"(<path d="M0,0L10,0L10,10"/>)";
  const std::string pathHint =
      "; --full-svg reads them, or write path data as the dialect reads it (M10,20: no blank "
      "after a letter, no run-together numbers, no + signs)";
  const LossCase cases[] = {
      {"skipped elements",
       "<svg>" + unreadablePath + square + rectWithoutX + unreadablePath + "</svg>",
       "<svg>" + square + "</svg>",
       {"3 of 4 shape elements skipped (2 path elements with unreadable path data, 1 rect "
        "elements without x, y, width or height)" +
        pathHint + " and give every rect its x and y"}},
      {"coordinates out of range have no hint",
       R"(<svg><polygon points="0,0 1e999,0 1,1"/>)" + square + "</svg>",
       "<svg>" + square + "</svg>",
       {"1 of 2 shape elements skipped (1 polygon elements with coordinates out of range)"}},
      {"paths all left open",
       "<svg>" + openPath + openPath + openPath + "</svg>",
       "",
       {"no triangles written (3 path elements with no closed sub-path); --full-svg reads them, "
        "or close every sub-path with Z"}},
      {"skipped, and the rest without area",
       "<svg>" + unreadablePath + openPath + R"(<circle cx="1" cy="1" r="0"/></svg>)",
       "",
       {"1 of 3 shape elements skipped (1 path elements with unreadable path data)" + pathHint,
        "no triangles written (1 path elements with no closed sub-path, 1 shapes of no area); "
        "--full-svg reads them, or close every sub-path with Z"}},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    const std::string input = directory.path() + "/drawing.svg";
    WriteFile(input, c.drawing);
    const RunResult run = RunKorvane({input});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardOutput, "");
    std::string expected;
    for (const std::string& line : c.lines) expected += "Korvane: " + input + ": " + line + "\n";
    EXPECT_EQ(run.standardError, expected);
    ASSERT_TRUE(FileExists(directory.path() + "/drawing.ldr"));
    const std::string output = ReadFile(directory.path() + "/drawing.ldr");
    if (c.without.empty()) {
      EXPECT_EQ(output, "");
      continue;
    }
    const std::string plainInput = directory.path() + "/plain.svg";
    WriteFile(plainInput, c.without);
    const RunResult plain = RunKorvane({plainInput});
    EXPECT_EQ(plain.standardError, "");
    EXPECT_EQ(output, ReadFile(directory.path() + "/plain.ldr"));
  }
}

TEST(SvgConversion, ShapesWithoutAreaStillConvertToAnEmptyFile) {
  const Conversion conversion = ConvertFixture("only_degenerate");
  EXPECT_EQ(conversion.run.status, 0);
  EXPECT_EQ(conversion.run.standardError,
            "Korvane: " + conversion.input +
                ": no triangles written (1 path elements with no closed sub-path, 5 shapes of no "
                "area); --full-svg reads them, or close every sub-path with Z\n");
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
                "without x, y, width or height); --full-svg reads them, or write path data as the "
                "dialect reads it (M10,20: no blank after a letter, no run-together numbers, no + "
                "signs) and give every rect its x and y\n");
  EXPECT_FALSE(FileExists(directory.path() + "/no_shape.ldr"));
}

}  // namespace
}  // namespace korvane::test
