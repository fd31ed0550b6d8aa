// Boxes around each shape's corners, so that a pass over the mesh for a few corners (those a
// weld moves or a dropped triangle leaves) reads only the shapes that can hold them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/point_types.h"
#include "drawing/shape.h"

namespace korvane {

struct CornerBox {
  double lowX = INFINITY, highX = -INFINITY, lowY = INFINITY, highY = -INFINITY;

  void Add(const PointD& p) {
    lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
    lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
  }
  void Add(const CornerBox& other) {
    lowX = std::min(lowX, other.lowX), highX = std::max(highX, other.highX);
    lowY = std::min(lowY, other.lowY), highY = std::max(highY, other.highY);
  }
  bool Holds(const PointD& p) const {
    return p.x >= lowX && p.x <= highX && p.y >= lowY && p.y <= highY;
  }
};

// The box around each shape's corners, on up to `threads` threads.
std::vector<CornerBox> ShapeCornerBoxes(const std::vector<Shape>& shapes, unsigned threads);

// Every shape's index, those whose boxes lie near each other near each other in the order (along
// a curve that fills the box `all` holding them): a pass over a grid of the mesh's corners in
// this order finds most of the cells it reads still in the cache, where the drawing's own order
// scatters its shapes over the whole grid.
std::vector<std::uint32_t> ShapesInPlaceOrder(const std::vector<CornerBox>& boxes,
                                              const CornerBox& all);

// A shape's triangles lie anywhere in memory, and most of a pass over many shapes would wait
// for each shape and then its triangles: both are asked for a few shapes ahead, the triangles
// of the nearer ones (once their shape has arrived). `order` maps places to shapes. Inlined
// before anything else: a function that only prefetches has no effect the compiler keeps,
// and the call would be dropped.
template <typename Order>
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<Shape>& shapes, Order order,
                                                 std::size_t place, std::size_t end) {
  constexpr std::size_t kShapesAhead = 12, kTrianglesAhead = 6, kTriangleLines = 8;
  constexpr std::size_t kPointsPerLine = 64 / sizeof(PointD);
  if (place + kShapesAhead < end)
    __builtin_prefetch(&shapes[order(place + kShapesAhead)].triangles);
  if (place + kTrianglesAhead < end) {
    const PointD* points = shapes[order(place + kTrianglesAhead)].triangles.data();
    for (std::size_t line = 0; line < kTriangleLines; ++line)
      __builtin_prefetch(points + line * kPointsPerLine);
  }
}

// The same for the shapes in place order (ShapesInPlaceOrder).
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<Shape>& shapes,
                                                 const std::vector<std::uint32_t>& placeOrder,
                                                 std::size_t place, std::size_t end) {
  PrefetchAhead(
      shapes, [&](std::size_t at) { return placeOrder[at]; }, place, end);
}

// The same for the shapes in their own order.
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<Shape>& shapes,
                                                 std::size_t index, std::size_t end) {
  PrefetchAhead(
      shapes, [](std::size_t at) { return at; }, index, end);
}

// A few corners, sorted along x.
class CornersAlongX {
 public:
  explicit CornersAlongX(std::vector<PointD> corners);

  // Whether one of them lies in the box; also true when telling would take more than `budget`
  // of them (a wide box over many), for a caller whose own pass costs about that much.
  bool MayMeet(const CornerBox& box, std::size_t budget) const;

  // Whether none of them can lie in the box, told from the box alone: most boxes asked, so
  // that a caller reads what the budget needs (a shape's triangles) only for the few left.
  bool MissesAll(const CornerBox& box) const;

 private:
  // Every shape asks, and most boxes hold none of the corners: a coarse grid over the corners'
  // box, one flag a cell for whether a corner lies in it, turns most of them away before a
  // search along x.
  int Column(double x) const {
    return static_cast<int>(std::clamp((x - bounds_.lowX) * columnsPerUnit_, 0.0, lastColumn_));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp((y - bounds_.lowY) * rowsPerUnit_, 0.0, lastRow_));
  }
  bool NoneInCells(const CornerBox& box) const;

  std::vector<PointD> corners_;
  CornerBox bounds_;
  int columns_ = 1;
  double columnsPerUnit_ = 0, rowsPerUnit_ = 0, lastColumn_ = 0, lastRow_ = 0;
  std::vector<std::uint8_t> occupied_;
};

}  // namespace korvane
