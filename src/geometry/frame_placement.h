// The drawing's frame put where a model wants it: scaled, centred, laid on a plane, moved.
#pragma once

#include <string>
#include <vector>

#include "drawing/mesh_placement.h"
#include "drawing/point_types.h"
#include "drawing/shape.h"

namespace korvane {

// Drawing coordinates to the two coordinates of the plane the mesh is written on: x and y on
// the front plane, x and -z on the top one. Either way the plane's own picture is the
// drawing's (first coordinate right, second down the picture, seen from the viewing side),
// so the mesh is cleaned and its winding judged in two coordinates as always.
struct PlaneMap {
  double scale = 1;
  PointD shift;
  // The coordinate the plane holds: z on the front plane, y on the top one.
  double offset = 0;
};

// The coordinate the plane holds: --at's z on the front plane, its y on the top one.
double PlaneOffset(const MeshPlacement& placement);

// False, with a reason, when a frame to be sized has no width or height.
bool MapFrame(const DrawingFrame& frame, const MeshPlacement& placement, PlaneMap& map,
              std::string& reason);

// Every triangle's corners mapped. False when one lands beyond a double's range.
bool PlaceTriangles(std::vector<Shape>& shapes, const PlaneMap& map, unsigned threadCount);

// The box around every outline's points; false when there is no point.
bool OutlineBounds(const std::vector<Shape>& shapes, DrawingFrame& frame);

// Hidden-area removal cuts a shape by every later shape that meets its box at once, and the
// library's time on one operation grows faster than the shapes in it: a frame under 100,000
// shapes took four times the whole conversion. So the frame goes in as tiles, each split in
// two along its longer side while more than this many shapes' boxes meet it and splitting
// leaves each half fewer.
constexpr std::size_t kShapesPerFrameTile = 64;
// Long shapes across each other (a grid of lines) meet every tile however small, so the
// tiles stop at one for every this many shapes: each costs about what a shape does.
constexpr std::size_t kShapesPerTileAtMost = 8;

// The frame's tiles, together the frame exactly: neighbours share their side's numbers.
std::vector<DrawingFrame> FrameTiles(const DrawingFrame& frame, const std::vector<Shape>& shapes);

// The tile as one rectangle in the colour, for hidden-area removal to cut what lies above it
// out of. False when its corners have no fixed-point form.
bool MakeFrameShape(const DrawingFrame& tile, std::int32_t colour, Shape& shape);

// The first tileCount shapes, the frame's tiles as hidden-area removal left them, become the
// first shape alone, each tile's visible area a part of it to be triangulated on its own.
void JoinFrameTiles(std::vector<Shape>& shapes, std::size_t tileCount);

}  // namespace korvane
