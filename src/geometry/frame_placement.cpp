#include "geometry/frame_placement.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

// Where the frame's centre or its origin lands before the move, in plane coordinates.
PointD FrameOrigin(const DrawingFrame& frame, const MeshPlacement& placement, double scale) {
  if (!placement.centre) return PointD{0, 0};
  return PointD{-scale * (frame.left + frame.width / 2), -scale * (frame.top + frame.height / 2)};
}

}  // namespace

double PlaneOffset(const MeshPlacement& placement) {
  // Adding zero turns a -0 into 0, which is written as "0".
  return (placement.plane == MeshPlane::kTop ? placement.atY : placement.atZ) + 0.0;
}

bool MapFrame(const DrawingFrame& frame, const MeshPlacement& placement, PlaneMap& map,
              std::string& reason) {
  map = PlaneMap{};
  if (placement.width > 0) {
    if (!(frame.width > 0 && frame.height > 0)) {
      reason = "the drawing's frame has no width or height to size";
      return false;
    }
    map.scale = placement.width / frame.width;
    if (placement.height > 0) map.scale = std::min(map.scale, placement.height / frame.height);
  }
  const PointD origin = FrameOrigin(frame, placement, map.scale);
  // On the top plane the second coordinate runs toward -Z.
  const bool top = placement.plane == MeshPlane::kTop;
  map.shift = PointD{origin.x + placement.atX, origin.y + (top ? -placement.atZ : placement.atY)};
  map.offset = PlaneOffset(placement);
  return true;
}

bool PlaceTriangles(std::vector<Shape>& shapes, const PlaneMap& map, unsigned threadCount) {
  std::atomic<bool> inRange{true};
  ForEachChunk(shapes.size(), threadCount == 0 ? MachineThreadCount() : threadCount,
               [&](std::size_t begin, std::size_t end) {
                 bool finite = true;
                 for (std::size_t index = begin; index < end; ++index) {
                   for (PointD& point : shapes[index].triangles) {
                     point.x = map.scale * point.x + map.shift.x;
                     point.y = map.scale * point.y + map.shift.y;
                     finite = finite && std::isfinite(point.x) && std::isfinite(point.y);
                   }
                 }
                 if (!finite) inRange = false;
               });
  return inRange;
}

bool OutlineBounds(const std::vector<Shape>& shapes, DrawingFrame& frame) {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const Shape& shape : shapes) {
    for (const Contour& contour : shape.outline) {
      for (const PointD& point : contour) {
        left = any ? std::min(left, point.x) : point.x;
        right = any ? std::max(right, point.x) : point.x;
        top = any ? std::min(top, point.y) : point.y;
        bottom = any ? std::max(bottom, point.y) : point.y;
        any = true;
      }
    }
  }
  frame = DrawingFrame{left, top, right - left, bottom - top};
  return any;
}

bool MakeFrameShape(const DrawingFrame& frame, std::int32_t colour, Shape& shape) {
  const double right = frame.left + frame.width;
  const double bottom = frame.top + frame.height;
  const Contour corners = {
      {frame.left, frame.top}, {right, frame.top}, {right, bottom}, {frame.left, bottom}};
  for (const PointD& corner : corners)
    if (!HasFixedForm(corner)) return false;
  shape = Shape{};
  shape.outline = {corners};
  shape.colour = colour;
  return true;
}

}  // namespace korvane
