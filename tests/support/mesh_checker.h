// The faults LDraw part reviewers and renderers flag in a mesh, found on the numbers as a file
// holds them: triangles with no area or a repeated corner, T-junctions (a corner of one
// triangle inside the edge of another, where a smooth-shaded render shows a crack) and
// triangles turned away from the side the mesh is meant to be seen from. Written apart from
// the converter's own repair, so that the two check each other.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace korvane::test {

// A corner within this share of the drawing's size (the larger side of the box around every
// corner) from the inside of another triangle's edge is a T-junction.
constexpr double kJunctionTolerance = 2e-6;

enum class FacingSide {
  kEither,  // no winding expected
  kFront,   // counter-clockwise seen from the front (from -Z, -Y up), as --bfc certifies
  kTop,     // counter-clockwise seen from above (from -Y), a pattern on a tile's top
};

struct MeshFaults {
  int triangles = 0;   // type-3 lines, plus two for every type-4 line
  int degenerate = 0;  // a repeated corner, or zero area on the written numbers
  int junctions = 0;   // (corner, edge) pairs: a corner strictly inside another triangle's edge
  int turnedAway = 0;  // triangles of non-zero area that turn the other way from the side asked
  int unreadable = 0;  // lines that are neither comments, blank, nor readable type-3/4 lines
  std::string firstFault;
};

// Reads the LDraw text (LF or CR LF) and counts its faults, in three dimensions; the search for
// junctions goes by the two axes along which the corners spread most.
MeshFaults CheckMesh(const std::string& ldrawText, FacingSide side = FacingSide::kEither);

// For EXPECT_TRUE: fails with the counts and the first fault.
::testing::AssertionResult IsCleanMesh(const std::string& ldrawText,
                                       FacingSide side = FacingSide::kEither);

}  // namespace korvane::test
