// --size, --centre, --plane, --at and --frame-colour end to end: where the mesh lands, which
// way a top face reads, the side it faces, and the frame's colour filling what nothing covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/mesh_checker.h"

namespace korvane::test {
namespace {

// A frame of 40 by 20 away from the origin; a red marker in its top-left corner, a blue one
// in its top-right, a green square below them.
constexpr char kTile[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='10 20 40 20'>"
    "<rect x='10' y='20' width='4' height='4' fill='#FF0000'/>"
    "<rect x='46' y='20' width='4' height='4' fill='#0000FF'/>"
    "<rect x='20' y='30' width='10' height='10' fill='#00FF00'/></svg>";
constexpr double kFrameArea = 40 * 20;
constexpr double kDrawnArea = 16 + 16 + 100;

struct Triangle {
  std::string colour;
  double corner[3][3];
};

std::vector<Triangle> ReadTriangles(const std::string& text) {
  std::vector<Triangle> triangles;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int type = 0;
    if (!(fields >> type) || type != 3) continue;
    Triangle triangle;
    fields >> triangle.colour;
    for (auto& corner : triangle.corner) fields >> corner[0] >> corner[1] >> corner[2];
    triangles.push_back(triangle);
  }
  return triangles;
}

struct Box {
  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
};

Box BoundsOf(const std::vector<Triangle>& triangles, const std::string& colour = "") {
  Box box;
  for (const Triangle& triangle : triangles) {
    if (!colour.empty() && triangle.colour != colour) continue;
    for (const auto& corner : triangle.corner) {
      for (int axis = 0; axis < 3; ++axis) {
        box.low[axis] = std::min(box.low[axis], corner[axis]);
        box.high[axis] = std::max(box.high[axis], corner[axis]);
      }
    }
  }
  return box;
}

// Area per colour: half the length of each triangle's cross product, so on either plane.
std::map<std::string, double> AreaPerColour(const std::vector<Triangle>& triangles) {
  std::map<std::string, double> areas;
  for (const Triangle& t : triangles) {
    double u[3], v[3];
    for (int axis = 0; axis < 3; ++axis) {
      u[axis] = t.corner[1][axis] - t.corner[0][axis];
      v[axis] = t.corner[2][axis] - t.corner[0][axis];
    }
    const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
    areas[t.colour] +=
        std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) / 2;
  }
  return areas;
}

RunResult Convert(const std::string& drawing, std::vector<std::string> options, std::string& mesh) {
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/tile.svg", drawing);
  options.insert(options.end(), {"-o", "-", "tile.svg"});
  RunResult run = RunKorvane(options, directory.path());
  mesh = run.standardOutput;
  return run;
}

TEST(PlacedMesh, TheFrameLandsWhereTheOptionsPutIt) {
  const struct {
    std::vector<std::string> options;
    FacingSide side;
    Box frame;
  } cases[] = {
      {{"--size", "80x80", "--centre"}, FacingSide::kFront, {{-40, -20, 0}, {40, 20, 0}}},
      {{"--size=20x5"}, FacingSide::kFront, {{2.5, 5, 0}, {12.5, 10, 0}}},
      {{"--at", "1,2,3"}, FacingSide::kFront, {{11, 22, 3}, {51, 42, 3}}},
      {{"--plane", "xz"}, FacingSide::kTop, {{10, 0, -40}, {50, 0, -20}}},
      {{"--size", "80", "--centre", "--plane", "xz"},
       FacingSide::kTop,
       {{-40, 0, -20}, {40, 0, 20}}},
      {{"--plane=xz", "--centre", "--size", "80", "--at", "5,-8,100"},
       FacingSide::kTop,
       {{-35, -8, 80}, {45, -8, 120}}},
  };
  for (const auto& c : cases) {
    for (const bool fullSvg : {false, true}) {
      std::string shown;
      for (const std::string& option : c.options) shown += option + " ";
      SCOPED_TRACE(shown + (fullSvg ? "--full-svg" : ""));
      std::vector<std::string> options = c.options;
      options.insert(options.end(), {"--frame-colour", "16", "--bfc"});
      if (fullSvg) options.push_back("--full-svg");
      std::string mesh;
      const RunResult run = Convert(kTile, options, mesh);
      ASSERT_EQ(run.status, 0) << run.standardError;
      EXPECT_TRUE(IsCleanMesh(mesh, c.side));
      const std::vector<Triangle> triangles = ReadTriangles(mesh);
      const Box box = BoundsOf(triangles);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_DOUBLE_EQ(box.low[axis], c.frame.low[axis]) << "axis " << axis;
        EXPECT_DOUBLE_EQ(box.high[axis], c.frame.high[axis]) << "axis " << axis;
      }
      // The frame filled whole, the drawing's proportions kept: only the scale changes areas.
      const double width = c.frame.high[0] - c.frame.low[0];
      const double scale = width / 40;
      double area = 0;
      for (const auto& [colour, colourArea] : AreaPerColour(triangles)) area += colourArea;
      EXPECT_NEAR(area, kFrameArea * scale * scale, 1e-9 * area);
    }
  }
}

// On a top face the drawing reads upright to someone in front of the model looking down: its
// top toward +Z (the back), its left toward -X. A mirror would swap the markers; the winding
// faces up, so a client culling back faces shows it from above and not from below.
TEST(PlacedMesh, ATopFaceIsTurnedNotMirroredAndFacesUp) {
  for (const char* reading : {"", "--full-svg"}) {
    SCOPED_TRACE(reading);
    std::vector<std::string> options = {"--plane", "xz", "--centre", "--bfc"};
    if (*reading) options.push_back(reading);
    std::string mesh;
    const RunResult run = Convert(kTile, options, mesh);
    ASSERT_EQ(run.status, 0) << run.standardError;
    const std::vector<Triangle> triangles = ReadTriangles(mesh);
    const Box topLeft = BoundsOf(triangles, "0x2FF0000");
    EXPECT_EQ(topLeft.low[0], -20);
    EXPECT_EQ(topLeft.high[0], -16);
    EXPECT_EQ(topLeft.low[2], 6);
    EXPECT_EQ(topLeft.high[2], 10);
    const Box topRight = BoundsOf(triangles, "0x20000FF");
    EXPECT_EQ(topRight.low[0], 16);
    EXPECT_EQ(topRight.low[2], 6);
    EXPECT_TRUE(IsCleanMesh(mesh, FacingSide::kTop));
  }
}

TEST(FrameColour, FillsTheFrameLessWhatTheDrawingCovers) {
  // A shape reaching out of the frame: only its part inside takes frame area.
  const std::string drawing =
      std::string(kTile).insert(std::string(kTile).find("</svg>"),
                                "<rect x='45' y='35' width='10' height='10' fill='#FFFF00'/>");
  const double outside = 100 - 25;
  for (const bool fullSvg : {false, true}) {
    SCOPED_TRACE(fullSvg ? "full reading" : "default reading");
    // Numbered colours replace the drawing's, never the frame's.
    for (const char* palette : {"", "colour/palette.ldr"}) {
      SCOPED_TRACE(palette);
      std::vector<std::string> options = {"--frame-colour", "16", "--part", "--size", "20"};
      if (fullSvg) options.push_back("--full-svg");
      if (*palette) options.insert(options.end(), {"--colours", FixturePath(palette)});
      std::string mesh;
      const RunResult run = Convert(drawing, options, mesh);
      ASSERT_EQ(run.status, 0) << run.standardError;
      EXPECT_TRUE(IsCleanMesh(mesh, FacingSide::kFront));
      const std::map<std::string, double> areas = AreaPerColour(ReadTriangles(mesh));
      // Scaled by a half: areas by a quarter.
      const double drawnInside = kDrawnArea + 25;
      ASSERT_EQ(areas.count("16"), 1u);
      EXPECT_NEAR(areas.at("16"), (kFrameArea - drawnInside) / 4, 1e-9);
      double total = 0;
      for (const auto& [colour, area] : areas) total += area;
      EXPECT_NEAR(total, (kFrameArea + outside) / 4, 1e-9);
      EXPECT_EQ(areas.size(), 5u);
    }
  }
}

// Every corpus drawing as the pattern of a 2 by 2 tile: scaled by factors with no short
// binary form, its numbers rounded anew, the frame's corners meeting the drawing's. The
// same allowance as unplaced for triangulations folded on themselves.
TEST(PlacedMesh, CorpusTilePatternsAreCleanAndFaceUp) {
  int meshes = 0;
  for (const std::string& drawing : CorpusDrawings()) {
    for (const bool fullSvg : {false, true}) {
      SCOPED_TRACE(drawing + (fullSvg ? " --full-svg --quads" : ""));
      std::vector<std::string> arguments = {
          "--size", "40", "--centre", "--plane", "xz", "--part", "--frame-colour", "16", "-o", "-"};
      // The full reading's meshes as quadrilaterals too, as pattern authors write them.
      if (fullSvg) arguments.insert(arguments.end(), {"--full-svg", "--quads"});
      arguments.push_back(drawing);
      const RunResult run = RunKorvane(arguments);
      if (run.status != 0) continue;
      ++meshes;
      const MeshFaults faults = CheckMesh(run.standardOutput, FacingSide::kTop);
      EXPECT_EQ(faults.degenerate + faults.turnedAway + faults.unreadable, 0) << faults.firstFault;
      EXPECT_LE(faults.junctions, faults.triangles / 1000) << faults.firstFault;
    }
  }
  EXPECT_GT(meshes, 80);
}

// Enough shapes for the frame to go in as tiles: its seams meet the drawing's cuts with no
// T-junction, and its area is still the frame's less what the squares cover.
TEST(FrameColour, ATiledFrameIsCleanAndExact) {
  std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 300 200'>";
  double covered = 0;
  for (int row = 0; row < 20; ++row)
    for (int column = 0; column < 30; ++column) {
      // Squares of a few sizes apart from each other, some across the frame's edge.
      const double side = 3 + (row * 7 + column * 3) % 5;
      const double x = column * 10 + 1 - (column == 0 ? 3 : 0), y = row * 10 + 2;
      drawing += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='" +
                 std::to_string(side) + "' height='" + std::to_string(side) + "' fill='#" +
                 (row % 2 ? "FF0000" : "0000FF") + "'/>";
      covered += (std::min(x + side, 300.0) - std::max(x, 0.0)) * side;
    }
  drawing += "</svg>";
  for (const bool fullSvg : {false, true}) {
    SCOPED_TRACE(fullSvg ? "full reading" : "default reading");
    std::vector<std::string> options = {"--frame-colour", "16", "--bfc", "--size", "600"};
    if (fullSvg) options.push_back("--full-svg");
    std::string mesh;
    const RunResult run = Convert(drawing, options, mesh);
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(IsCleanMesh(mesh, FacingSide::kFront));
    const std::map<std::string, double> areas = AreaPerColour(ReadTriangles(mesh));
    EXPECT_NEAR(areas.at("16"), (300 * 200 - covered) * 4, 1e-6);
  }
}

TEST(PlacedMesh, AFrameWithNoWidthCannotBeSized) {
  // No viewBox or size, and all it draws lies on one vertical line.
  const char* drawing =
      "<svg xmlns='http://www.w3.org/2000/svg'><polygon points='3,0 3,10 3,5'/></svg>";
  TemporaryDirectory directory;
  WriteFile(directory.path() + "/line.svg", drawing);
  const RunResult run = RunKorvane({"--size", "20", "line.svg"}, directory.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError,
            "Korvane: line.svg: the drawing's frame has no width or height to size\n");
  EXPECT_FALSE(FileExists(directory.path() + "/line.ldr"));
}

}  // namespace
}  // namespace korvane::test
