// T-junctions: a corner of one triangle inside the edge of another. Hidden-area removal adds
// corners where it cuts a shape that the shape above does not have, and the triangulation of
// two neighbouring shapes places corners along their common border independently; renderers
// that smooth or ray-trace a mesh show a crack at every such corner.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/shape.h"
#include "output/corner_boxes.h"
#include "output/corner_grid.h"

namespace korvane {

// Splits every triangle edge at the corners of the mesh that lie strictly inside it, within
// tolerance of its line: the triangle is cut from the opposite corner to each of them in turn,
// its pieces in its place and with its winding. A cut that would leave a piece without area
// or turned over on these numbers is not made. Every edge is searched, also one with a
// triangle on each side: in exact numbers no corner lies inside such an edge, but rounding
// moves corners that lay a hair apart onto each other's edges.
// `grid` holds the mesh's corners, and loses those that welds move; `boxes` (ShapeCornerBoxes)
// hold every shape's corners, and grow with them; the shapes are searched in `placeOrder`
// (ShapesInPlaceOrder).
void SplitEdgesAtContacts(std::vector<Shape>& shapes, std::vector<CornerBox>& boxes,
                          const std::vector<std::uint32_t>& placeOrder, CornerGrid& grid,
                          double tolerance, unsigned threadCount);

}  // namespace korvane
