// LDraw authors write a pattern's four-sided pieces as type-4 lines: half the lines of two
// triangles. Two triangles of one shape become one such line where together they are a
// quadrilateral convex beyond what rounding can make of it, so that a client may cut it along
// either diagonal and still get two sound triangles facing the same way.
#pragma once

#include <vector>

#include "drawing/point_types.h"
#include "drawing/shape.h"

namespace korvane {

// The corners a, b, c, d in order, on their written numbers, make a quadrilateral whose two
// cuts (a-c and b-d) both give sound triangles of one winding: strictly convex.
bool IsConvexQuad(const PointD& a, const PointD& b, const PointD& c, const PointD& d);

// The triangles first = (a, b, c) and second = (a, c, d) share the diagonal a-c, in the order
// PairTrianglesIntoQuads puts a pair: the quadrilateral a b c d is then worth one type-4 line
// if IsConvexQuad holds.
bool SharesDiagonal(const PointD* first, const PointD* second);

// In every shape, pairs triangles that share an edge, turn the same way, and together make a
// convex quadrilateral on the written numbers, and puts each pair one after the other as
// SharesDiagonal expects, where the first of the two was. The shape keeps its triangles, only
// their order and the corner each starts from change. The same for any thread count (0: every
// core).
void PairTrianglesIntoQuads(std::vector<Shape>& shapes, unsigned threadCount = 0);

}  // namespace korvane
