/*
 * Applies a drawing's placement before and after triangulation. PrepareFrame settles the frame,
 * from the declared one or else the outlines' bounds, and may put frame tiles among the shapes.
 * PlaceMesh later needs that same frame to build the map it applies to the triangles.
 */
#include "app/placement_stages.h"

#include <iterator>

#include "geometry/frame_placement.h"

namespace korvane {

bool PrepareFrame(SvgLoader& drawing, DrawingFrame& frame, std::size_t& tileCount,
                  std::string& reason) {
  tileCount = 0;
  const MeshPlacement& placement = drawing.placement;
  if (!NeedsFrame(placement)) return true;
  if (drawing.frameDeclared)
    frame = drawing.declaredFrame;
  else
    OutlineBounds(drawing.shapes, frame);
  if (!placement.fillsFrame) return true;
  const std::vector<DrawingFrame> tiles = FrameTiles(frame, drawing.shapes);
  // Tiles are built apart from the drawing, so a failure leaves its shapes untouched.
  std::vector<Shape> tileShapes(tiles.size());
  for (std::size_t index = 0; index < tiles.size(); ++index) {
    if (!MakeFrameShape(tiles[index], placement.frameColour, tileShapes[index])) {
      reason = "the drawing's frame lies beyond the coordinate range";
      return false;
    }
  }
  tileCount = tiles.size();
  // Going in at the front shifts the drawing's own shapes up by tileCount indices.
  drawing.shapes.insert(drawing.shapes.begin(), std::make_move_iterator(tileShapes.begin()),
                        std::make_move_iterator(tileShapes.end()));
  return true;
}

std::size_t FrameShapeCount(const MeshPlacement& placement) {
  return placement.fillsFrame ? 1 : 0;
}

bool PlaceMesh(SvgLoader& drawing, const DrawingFrame& frame, unsigned threadCount,
               std::string& reason) {
  if (!MovesMesh(drawing.placement)) return true;
  PlaneMap map;
  if (!MapFrame(frame, drawing.placement, map, reason)) return false;
  if (PlaceTriangles(drawing.shapes, map, threadCount)) return true;
  reason = "placed coordinates beyond the range of numbers";
  return false;
}

}  // namespace korvane
