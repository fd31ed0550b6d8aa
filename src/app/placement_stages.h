// The placement's two stages in a conversion: the frame's rectangle goes below every shape
// before hidden areas are removed, so that what the drawing paints is cut out of it; the
// triangles are placed after triangulation, while their numbers are still exact, so that the
// mesh is cleaned on the numbers it is written with.
#pragma once

#include <cstddef>
#include <string>

#include "drawing/mesh_placement.h"
#include "drawing/svg_loader.h"

namespace korvane {

// The frame the placement works with, and with a frame colour its rectangle, in tileCount
// tiles, as the first shapes. False with a reason when the frame cannot be had.
bool PrepareFrame(SvgLoader& drawing, DrawingFrame& frame, std::size_t& tileCount,
                  std::string& reason);

// After hidden-area removal JoinFrameTiles (geometry/frame_placement.h) makes them one shape.

// How many shapes the drawing holds before its own: 1 with a frame colour, else 0.
std::size_t FrameShapeCount(const MeshPlacement& placement);

// Every triangle in its placed coordinates. False with a reason when they cannot be had.
bool PlaceMesh(SvgLoader& drawing, const DrawingFrame& frame, unsigned threadCount,
               std::string& reason);

}  // namespace korvane
