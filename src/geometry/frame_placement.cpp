/*
 * Maps triangulated shapes onto the mesh's plane, and cuts the drawing's frame into tiles that are
 * later merged into one shape. MapFrame works out one scale and shift, which PlaceTriangles
 * applies to the triangles in parallel. FrameTiles splits the frame by how many shape boxes meet
 * each part, and MakeFrameShape turns a tile into a rectangle. JoinFrameTiles needs those tiles at
 * the front of the shape list.
 */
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
  // The frame is scaled before it is shifted, so its centre is scaled here too: left 10, width 20
  // and scale 2 give -40, and the centre at 20 maps to 2 * 20 - 40 = 0.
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
    // The smaller ratio keeps the proportions and fits both limits: a 200 by 100 frame in 100 by
    // 20 has ratios 0.5 and 0.2, and becomes 40 by 20.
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
  // Chunks write this flag only on failure. A failure stops nothing: the corners are overwritten
  // in place even when the result is false, so a second call would map them twice.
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

namespace {

// A rectangle by its sides, so that two tiles split from one share the number of their side.
struct Sides {
  double left, top, right, bottom;
};

// Strict comparisons: a box that ends exactly on a split line counts for one half only. The
// inverted box of a shape without points meets no tile.
bool Meets(const Sides& box, const Sides& tile) {
  return box.left < tile.right && tile.left < box.right && box.top < tile.bottom &&
         tile.top < box.bottom;
}

Sides BoxOf(const Shape& shape) {
  Sides box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const Contour& contour : shape.outline)
    for (const PointD& point : contour) {
      box.left = std::min(box.left, point.x);
      box.right = std::max(box.right, point.x);
      box.top = std::min(box.top, point.y);
      box.bottom = std::max(box.bottom, point.y);
    }
  return box;
}

struct Tile {
  Sides sides;
  std::vector<Sides> boxes;  // those that meet it
};

std::vector<Sides> Meeting(const std::vector<Sides>& boxes, const Sides& tile) {
  std::vector<Sides> meeting;
  for (const Sides& box : boxes)
    if (Meets(box, tile)) meeting.push_back(box);
  return meeting;
}

}  // namespace

bool OutlineBounds(const std::vector<Shape>& shapes, DrawingFrame& frame) {
  Sides all{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const Shape& shape : shapes) {
    const Sides box = BoxOf(shape);
    all = Sides{std::min(all.left, box.left), std::min(all.top, box.top),
                std::max(all.right, box.right), std::max(all.bottom, box.bottom)};
  }
  // Without points the sides are still inverted, and the frame is left untouched. Points on one
  // vertical line pass, with width 0.
  if (!(all.left <= all.right)) return false;
  frame = DrawingFrame{all.left, all.top, all.right - all.left, all.bottom - all.top};
  return true;
}

std::vector<DrawingFrame> FrameTiles(const DrawingFrame& frame, const std::vector<Shape>& shapes) {
  const Sides whole{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
  std::vector<Sides> boxes;
  boxes.reserve(shapes.size());
  for (const Shape& shape : shapes) boxes.push_back(BoxOf(shape));
  const std::size_t mostTiles = shapes.size() / kShapesPerTileAtMost + 1;
  std::vector<DrawingFrame> tiles;
  std::vector<Tile> pending;
  // Shapes wholly outside the frame drop out here. Each split then filters its parent's list
  // rather than all boxes.
  pending.push_back(Tile{whole, Meeting(boxes, whole)});
  while (!pending.empty()) {
    Tile tile = std::move(pending.back());
    pending.pop_back();
    const Sides& sides = tile.sides;
    // The popped tile is in neither list, so the sum is the tile count after a split. With 80
    // shapes mostTiles is 11; once the cap is reached, the remaining tiles come out unsplit.
    if (tile.boxes.size() > kShapesPerFrameTile && tiles.size() + pending.size() + 2 <= mostTiles) {
      Sides first = sides, second = sides;
      if (sides.right - sides.left >= sides.bottom - sides.top)
        first.right = second.left = sides.left + (sides.right - sides.left) / 2;
      else
        first.bottom = second.top = sides.top + (sides.bottom - sides.top) / 2;
      std::vector<Sides> firstBoxes = Meeting(tile.boxes, first);
      std::vector<Sides> secondBoxes = Meeting(tile.boxes, second);
      // Shapes over the whole tile meet both halves: splitting on would only add seams.
      const bool helps = firstBoxes.size() < tile.boxes.size() &&
                         secondBoxes.size() < tile.boxes.size() && first.right > first.left &&
                         first.bottom > first.top && second.right > second.left &&
                         second.bottom > second.top;
      if (helps) {
        // The second half goes on the stack first, so tiles come out in a fixed order.
        pending.push_back(Tile{second, std::move(secondBoxes)});
        pending.push_back(Tile{first, std::move(firstBoxes)});
        continue;
      }
    }
    tiles.push_back(
        DrawingFrame{sides.left, sides.top, sides.right - sides.left, sides.bottom - sides.top});
  }
  return tiles;
}

bool MakeFrameShape(const DrawingFrame& tile, std::int32_t colour, Shape& shape) {
  const double right = tile.left + tile.width;
  const double bottom = tile.top + tile.height;
  const Contour corners = {
      {tile.left, tile.top}, {right, tile.top}, {right, bottom}, {tile.left, bottom}};
  // Checked before the shape is reset, so a refused tile leaves it as it was.
  for (const PointD& corner : corners)
    if (!HasFixedForm(corner)) return false;
  shape = Shape{};
  shape.outline = {corners};
  shape.colour = colour;
  return true;
}

// Needs at least tileCount shapes in the list. Later shapes move down by tileCount - 1, so indices
// taken before the call no longer fit.
void JoinFrameTiles(std::vector<Shape>& shapes, std::size_t tileCount) {
  if (tileCount <= 1) return;
  Shape joined;
  joined.colour = shapes[0].colour;
  for (std::size_t index = 0; index < tileCount; ++index) {
    Shape& tile = shapes[index];
    if (tile.outline.empty()) continue;
    const std::size_t base = joined.outline.size();
    // Starts index contours, so each tile's are moved by the contours already joined. A tile of 3
    // contours with starts 0 and 2, then one without starts, gives 0, 2, 3.
    if (tile.pieceStarts.empty()) joined.pieceStarts.push_back(base);
    for (const std::size_t start : tile.pieceStarts) joined.pieceStarts.push_back(base + start);
    for (Contour& contour : tile.outline) joined.outline.push_back(std::move(contour));
  }
  // An outline of one piece is stored without starts, the form read above.
  if (joined.pieceStarts.size() == 1) joined.pieceStarts.clear();
  shapes.erase(shapes.begin() + 1, shapes.begin() + static_cast<std::ptrdiff_t>(tileCount));
  shapes[0] = std::move(joined);
}

}  // namespace korvane
