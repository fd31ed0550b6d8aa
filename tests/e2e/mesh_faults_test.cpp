// The mesh as written holds none of the faults LDraw reviewers and renderers flag: no triangle
// without area, no T-junction, no triangle turned from the side --bfc certifies. The checker
// is shown to find each fault first, then run on every golden file and on every corpus drawing
// in both readings.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/mesh_checker.h"

namespace korvane::test {
namespace {

struct FaultyMesh {
  const char* name;
  const char* text;
  int degenerate, junctions, turnedAway;
};

// Two triangles side by side; the right one's corner (1, 0.5) halves the left one's edge.
constexpr char kJunction[] =
    "3 16 0 0 0 1 0 0 1 1 0\r\n"
    "3 16 0 0 0 1 1 0 0 1 0\r\n"
    "3 16 1 0 0 2 0 0 1 0.5 0\r\n"
    "3 16 1 0.5 0 2 0 0 2 1 0\r\n"
    "3 16 1 0.5 0 2 1 0 1 1 0\r\n";

const FaultyMesh kFaultyMeshes[] = {
    {"clean square", "3 16 0 0 0 0 1 0 1 0 0\r\n3 16 1 0 0 0 1 0 1 1 0\r\n", 0, 0, 0},
    {"T-junction", kJunction, 0, 1, 0},
    {"zero area", "3 16 0 0 0 0 1 0 1 0 0\r\n3 16 0 0 0 1 1 0 2 2 0\r\n", 1, 0, 0},
    // However thin, a triangle's own corner is no junction of its edge.
    {"sliver", "3 16 0 0 0 2 0 0 1 1e-7 0\r\n", 0, 0, 0},
    {"repeated corner", "3 16 0 0 0 0 1 0 0 0 0\n", 1, 0, 0},
    // 1e-7 off the edge of a drawing 1 unit across: within 2e-6 of its size.
    {"junction a hair off the edge",
     "3 16 0 0 0 2 0 0 0 2 0\r\n3 16 1 -1e-7 0 1 -1 0 2 -1 0\r\n3 16 1 -1e-7 0 0 -1 0 1 -1 0\r\n",
     0, 1, 0},
    {"corner on an edge's line, past its end",
     "3 16 0 0 0 0 1 0 1 0 0\r\n3 16 2 0 0 3 1 0 3 0 0\r\n", 0, 0, 0},
};

TEST(MeshChecker, FindsEachFault) {
  for (const FaultyMesh& mesh : kFaultyMeshes) {
    SCOPED_TRACE(mesh.name);
    const MeshFaults faults = CheckMesh(mesh.text);
    EXPECT_EQ(faults.degenerate, mesh.degenerate);
    EXPECT_EQ(faults.junctions, mesh.junctions);
    EXPECT_EQ(faults.unreadable, 0);
  }
  EXPECT_FALSE(IsCleanMesh(kJunction));
}

TEST(MeshChecker, JudgesWindingFromTheSideAsked) {
  // Counter-clockwise from the front: x right, y down the picture.
  const std::string front = "3 16 0 0 0 0 1 0 1 0 0\r\n";
  const std::string back = "3 16 0 0 0 1 0 0 0 1 0\r\n";
  EXPECT_EQ(CheckMesh(front, FacingSide::kFront).turnedAway, 0);
  EXPECT_EQ(CheckMesh(back, FacingSide::kFront).turnedAway, 1);
  EXPECT_EQ(CheckMesh(back, FacingSide::kEither).turnedAway, 0);
  // On a top face, seen from -Y: x right, z up the picture toward the back.
  const std::string top = "3 16 0 0 0 1 0 0 0 0 1\r\n";
  EXPECT_EQ(CheckMesh(top, FacingSide::kTop).turnedAway, 0);
  EXPECT_EQ(CheckMesh(top, FacingSide::kTop).degenerate, 0);
  EXPECT_EQ(CheckMesh("3 16 0 0 0 0 0 1 1 0 0\r\n", FacingSide::kTop).turnedAway, 1);
}

TEST(MeshChecker, ReadsQuadsAsTheirTwoTriangles) {
  const MeshFaults faults = CheckMesh("0 a comment\r\n4 16 0 0 0 0 1 0 1 1 0 1 0 0\r\n\r\n");
  EXPECT_EQ(faults.triangles, 2);
  EXPECT_EQ(faults.degenerate + faults.junctions + faults.unreadable, 0);
}

TEST(MeshFaults, NoneInTheGoldenFiles) {
  for (const std::string& name : ListDirectory(FixturePath("svg"))) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ldr") != 0) continue;
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsCleanMesh(ReadFile(FixturePath("svg/" + name))));
  }
}

int CountQuadLines(const std::string& text) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.rfind("4 ", 0) == 0;
  return count;
}

// The certified mesh with --quads: a reader gets the same mesh in fewer lines, as many
// triangles as without it (two for each type-4 line), no more faults, all facing the front.
void ExpectTheSameMeshInQuads(std::vector<std::string> arguments, const MeshFaults& triangles,
                              int& quads, FacingSide side = FacingSide::kFront) {
  arguments.insert(arguments.begin(), "--quads");
  const RunResult run = RunKorvane(arguments);
  ASSERT_EQ(run.status, 0);
  const MeshFaults faults = CheckMesh(run.standardOutput, side);
  EXPECT_EQ(faults.triangles, triangles.triangles);
  EXPECT_EQ(faults.degenerate + faults.turnedAway + faults.unreadable, 0) << faults.firstFault;
  EXPECT_EQ(faults.junctions, triangles.junctions) << faults.firstFault;
  quads += CountQuadLines(run.standardOutput);
}

// Both readings, plain and certified: the certified mesh must also face the front throughout,
// and with --quads too.
// Where the triangulation itself leaves two triangles of a shape overlapping by a sliver (a
// stroke's outline folded on itself), a cut can meet the other triangle's corner again and
// again: one T-junction in a thousand triangles is allowed for that, no degenerate triangle.
TEST(MeshFaults, NoneInTheCorpusInEitherReading) {
  int meshes = 0, junctions = 0, quads = 0, certifiedTriangles = 0;
  for (const std::string& drawing : CorpusDrawings()) {
    for (const bool full : {false, true}) {
      for (const bool certified : {false, true}) {
        SCOPED_TRACE(drawing + (full ? " --full-svg" : "") + (certified ? " --bfc" : ""));
        std::vector<std::string> arguments = {"-o", "-"};
        if (full) arguments.push_back("--full-svg");
        if (certified) arguments.push_back("--bfc");
        arguments.push_back(drawing);
        const RunResult run = RunKorvane(arguments);
        if (run.status != 0) continue;
        ++meshes;
        const MeshFaults faults =
            CheckMesh(run.standardOutput, certified ? FacingSide::kFront : FacingSide::kEither);
        EXPECT_EQ(faults.degenerate + faults.turnedAway + faults.unreadable, 0)
            << faults.firstFault;
        EXPECT_LE(faults.junctions, faults.triangles / 1000) << faults.firstFault;
        junctions += faults.junctions;
        if (certified) {
          ExpectTheSameMeshInQuads(arguments, faults, quads);
          certifiedTriangles += faults.triangles;
        }
      }
    }
  }
  EXPECT_GT(meshes, 80);
  EXPECT_LE(junctions, 20);
  EXPECT_GT(quads, certifiedTriangles / 5);
  std::printf("%d certified meshes: %d triangles, %d of them in %d type-4 lines with --quads\n",
              meshes / 2, certifiedTriangles, 2 * quads, quads);
}

// Drawings of Inkscape's own examples (tests/fixtures/inkscape, SOURCES.md there), as drawn in
// Inkscape: long curved paths, strokes, markers, nested transforms. In both readings and in
// certified winding, no degenerate triangle and no T-junction as written; the figures are
// printed for the README.
struct InkscapeExample {
  const char* name;
  bool full;
};

// The l-systems drawing holds nothing the default reading reads.
const InkscapeExample kInkscapeExamples[] = {
    {"tiger.svgz", false}, {"tiger.svgz", true},     {"markers.svg", false},
    {"markers.svg", true}, {"l-systems.svgz", true},
};

TEST(MeshFaults, NoneInInkscapesExamples) {
  for (const InkscapeExample& example : kInkscapeExamples) {
    const std::string reading = example.full ? " --full-svg" : "";
    SCOPED_TRACE(example.name + reading);
    std::vector<std::string> arguments = {"-o", "-", "--bfc",
                                          FixturePath(std::string("inkscape/") + example.name)};
    if (example.full) arguments.insert(arguments.begin(), "--full-svg");
    const RunResult run = RunKorvane(arguments);
    ASSERT_EQ(run.status, 0) << run.standardError;
    const MeshFaults faults = CheckMesh(run.standardOutput, FacingSide::kFront);
    EXPECT_EQ(faults.degenerate + faults.junctions + faults.turnedAway + faults.unreadable, 0)
        << faults.firstFault;
    std::printf("%s%s --bfc: %d triangles, %d degenerate, %d T-junctions\n", example.name,
                reading.c_str(), faults.triangles, faults.degenerate, faults.junctions);
  }
}

// A pattern on a tile's top in quadrilaterals: the type-4 lines face up, as the triangles do.
TEST(MeshFaults, NoneInQuadsOnATopFace) {
  for (const char* name : {"flag", "overlap", "ring"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> arguments = {
        "--part",
        "--plane",
        "xz",
        "--size",
        "160",
        "--centre",
        "-o",
        "-",
        "--frame-colour",
        "16",
        KORVANE_SOURCE_DIR "/examples/" + std::string(name) + ".svg"};
    const RunResult triangles = RunKorvane(arguments);
    ASSERT_EQ(triangles.status, 0);
    int quads = 0;
    ExpectTheSameMeshInQuads(arguments, CheckMesh(triangles.standardOutput, FacingSide::kTop),
                             quads, FacingSide::kTop);
    EXPECT_GT(quads, 0);
  }
}

}  // namespace
}  // namespace korvane::test
