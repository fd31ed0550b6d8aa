// The mesh as the file will hold it. Coordinates are written with six significant digits, so
// corners that differ in the drawing can meet in the file, a sliver can lose its area or turn
// over, and a corner that lies on a neighbour's edge in exact numbers lands a hair beside it.
// LDraw reviewers and renderers judge the written numbers, so the mesh is cleaned on them.
#pragma once

#include <vector>

#include "drawing/point_types.h"
#include "drawing/shape.h"

namespace korvane {

// A corner within this share of the drawing's size (the larger side of the box around every
// corner) from the inside of another triangle's edge is on that edge. Written numbers carry at
// most half a unit of their sixth digit, 5e-6 of their magnitude, so a corner moved by the
// rounding of coordinates as large as the drawing stays within it.
constexpr double kEdgeContactShare = 2.5e-6;

// Twice the signed area of the triangle in x and y; positive when it turns clockwise seen from
// the front (x right, y down the picture).
double TwiceSignedArea(const PointD& a, const PointD& b, const PointD& c);

// A triangle the mesh keeps is this many tolerances tall at least, and a piece a cut makes
// this many: the margin between them keeps the corners of the mesh's triangles off the lines
// of the edges across them, so that a cut seldom meets a new contact on its own cut.
constexpr double kSoundHeightShare = 2.0;

// One unit of the sixth significant digit of numbers of this magnitude, the step between
// written numbers there (0.001 for numbers from 100 to 1000): rounding moves a corner by at
// most half of it along each axis. Welds and thin triangles are judged within a few steps as
// well as within the tolerance, so that a detail far finer than the drawing but
// coarser than its written numbers (a drawing's corner near the origin, the numbers across a
// long thin shape) is kept as it is.
double WrittenStep(double magnitude);

// Corners this many steps apart are one, and a triangle must be taller than this many steps
// across its longest edge.
constexpr double kWeldSteps = 1.5;
constexpr double kThinSteps = 1.0;
constexpr double kPieceHeightShare = 1.0;

// A triangle the file may hold: three distinct corners, the given winding (the sign of
// TwiceSignedArea), and taller over its longest edge than leastHeight or kThinSteps written
// steps across it, whichever is less. One thinner than a few
// tolerances is a line at the written precision: its corners lie inside the edges across from
// them, so it makes T-junctions with its neighbours, and its winding is the rounding's.
bool IsSoundTriangle(const PointD& a, const PointD& b, const PointD& c, double winding,
                     double leastHeight);

// Puts every corner on the number it is written as, drops each triangle that then has a
// repeated corner, no area, or the other winding from the one it had, makes corners within
// the tolerance of each other one and drops what is then not sound (WeldNearCorners), and
// splits every edge at
// the corners of other triangles that lie inside it (SplitEdgesAtContacts), so that every edge
// is shared whole by the triangles on its two sides, across shapes and colours. Each shape
// keeps its triangles' order and winding; a split triangle's pieces take its place. The same
// for any thread count (0: every core).
void CleanWrittenMesh(std::vector<Shape>& shapes, unsigned threadCount = 0);

}  // namespace korvane
