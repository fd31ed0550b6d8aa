// Corners that the rounding of written numbers left a hair apart: two triangles that met at one
// corner in the drawing now meet at two, a crack between them that no split of an edge closes,
// since each of the two lies inside an edge next to the other.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "drawing/point_types.h"
#include "drawing/shape.h"
#include "output/corner_boxes.h"
#include "output/corner_grid.h"

namespace korvane {

// Corners within the tolerance of each other (and within kWeldSteps of the written step of
// their numbers) become one, the first of them in x and then y
// (a chain of such corners becomes its first). Triangles that are then not sound
// (IsSoundTriangle: a repeated corner, the other winding from the one they had, or thinner
// than the tolerance) are dropped. The same for any thread count.
// The grid loses the corners that moved; `boxes` (ShapeCornerBoxes) still hold every shape's
// corners.
void WeldNearCorners(std::vector<Shape>& shapes, std::vector<CornerBox>& boxes, CornerGrid& grid,
                     double tolerance, unsigned threads);

// Two corners to become one.
using CornerPair = std::pair<PointD, PointD>;

// For each shape, a bit for each edge of each triangle (none listed: none marked).
using EdgeMarks = std::vector<std::vector<std::uint8_t>>;

// The same for the pairs given, whatever their distance, keeping triangles taller than
// leastHeight, between rounds of splitting edges: every triangle of the mesh is sound at that
// height already (WeldNearCorners checked each at a greater one, and a split keeps only
// pieces sound at it), so only those with a moved corner are judged, and only the shapes
// whose boxes can hold a moved corner are read. Returns the corners that moved. The marks
// stay with their triangles, and every edge of a triangle with a moved corner, or with a
// corner of a dropped triangle, is marked.
std::vector<PointD> WeldCornerPairs(std::vector<Shape>& shapes, std::vector<CornerBox>& boxes,
                                    std::vector<CornerPair> pairs, double leastHeight,
                                    unsigned threads, EdgeMarks& marks);

}  // namespace korvane
