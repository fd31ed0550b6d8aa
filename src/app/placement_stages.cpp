#include "app/placement_stages.h"

#include <iterator>

#include "geometry/frame_placement.h"

namespace korvane {

bool PrepareFrame(SvgLoader& drawing, DrawingFrame& frame, std::string& reason) {
  const MeshPlacement& placement = drawing.placement;
  if (!NeedsFrame(placement)) return true;
  if (drawing.frameDeclared)
    frame = drawing.declaredFrame;
  else
    OutlineBounds(drawing.shapes, frame);
  if (!placement.fillsFrame) return true;
  Shape shape;
  if (!MakeFrameShape(frame, placement.frameColour, shape)) {
    reason = "the drawing's frame lies beyond the coordinate range";
    return false;
  }
  drawing.shapes.insert(drawing.shapes.begin(), std::move(shape));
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
