// The corners of a mesh, each once, in the cells of a grid over their box: what lies near a
// segment or a point is found by looking at the few cells it passes through.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "drawing/point_types.h"
#include "drawing/shape.h"
#include "output/corner_boxes.h"

namespace korvane {

inline bool PointLess(const PointD& a, const PointD& b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// The corners of the mesh, each once, in cells of a grid over their box.
class CornerGrid {
 public:
  // The corners of every shape's triangles (each shape's within its box), gathered on up to
  // `threads` threads, the shapes in `placeOrder` (ShapesInPlaceOrder): each thread then
  // counts and places corners in few cells at a time.
  CornerGrid(const std::vector<Shape>& shapes, const std::vector<CornerBox>& boxes,
             const std::vector<std::uint32_t>& placeOrder, unsigned threads);

  const std::vector<PointD>& points() const { return points_; }

  // The corner is no longer in the mesh: its places become NaN, which nothing is near.
  void Remove(const PointD& point);

  // The cells that the box from low to high meets.
  struct Cells {
    int firstColumn, lastColumn, firstRow, lastRow;
    std::size_t Count() const {
      return static_cast<std::size_t>(lastColumn - firstColumn + 1) *
             static_cast<std::size_t>(lastRow - firstRow + 1);
    }
  };
  Cells CellsMeeting(const PointD& low, const PointD& high) const {
    return {Column(low.x), Column(high.x), Row(low.y), Row(high.y)};
  }

  // How many corners the cells hold.
  std::size_t CountIn(const Cells& cells) const {
    std::size_t count = 0;
    for (int row = cells.firstRow; row <= cells.lastRow; ++row)
      count += starts_[Cell(cells.lastColumn, row) + 1] - starts_[Cell(cells.firstColumn, row)];
    return count;
  }

  // Every corner in the cells, as an index into points().
  template <typename Visit>
  void ForPointsIn(const Cells& cells, Visit visit) const {
    for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
      const std::uint32_t* starts = &starts_[Cell(cells.firstColumn, row)];
      // A row's cells are next to each other, and so are their corners.
      const std::uint32_t end = starts[cells.lastColumn - cells.firstColumn + 1];
      for (std::uint32_t k = starts[0]; k < end; ++k) visit(k);
    }
  }

  // Every corner in a cell that the segment, widened by the margin, passes through (a point
  // for a segment whose ends are the same), as an index into points().
  template <typename Visit>
  void ForPointsNear(const PointD& a, const PointD& b, double margin, Visit visit) const {
    const int firstColumn = Column(std::min(a.x, b.x) - margin);
    const int lastColumn = Column(std::max(a.x, b.x) + margin);
    const double dx = b.x - a.x;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
      if (firstColumn != lastColumn && dx != 0) {
        // Where the segment is while it crosses this column (and the margin either side).
        const double left = lowX_ + column * cellWidth_ - margin;
        const double s0 = std::clamp((left - a.x) / dx, 0.0, 1.0);
        const double s1 = std::clamp((left + cellWidth_ + 2 * margin - a.x) / dx, 0.0, 1.0);
        const double y0 = a.y + s0 * (b.y - a.y), y1 = a.y + s1 * (b.y - a.y);
        low = std::min(y0, y1);
        high = std::max(y0, y1);
      }
      const int lastRow = Row(high + margin);
      for (int row = Row(low - margin); row <= lastRow; ++row) {
        const std::size_t cell = Cell(column, row);
        for (std::uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k) visit(k);
      }
    }
  }

 private:
  static constexpr double kMostCellsPerAxis = 1 << 20;
  // Per corner as often as the triangles hold it, most of them five or six times: about one
  // cell per distinct corner, so that the cells' table stays small and an edge crosses few.
  static constexpr double kCellsPerCorner = 0.25;

  static int CellCount(double extent, double side);
  int Column(double x) const {
    // Clamped at zero first, the place needs no floor: truncation is the same there.
    return static_cast<int>(std::clamp((x - lowX_) * columnsPerUnit_, 0.0, lastColumn_));
  }
  int Row(double y) const {
    return static_cast<int>(std::clamp((y - lowY_) * rowsPerUnit_, 0.0, lastRow_));
  }
  std::size_t Cell(int column, int row) const {
    return static_cast<std::size_t>(row) * columns_ + column;
  }

  std::vector<PointD> points_;
  double lowX_ = INFINITY, highX_ = -INFINITY, lowY_ = INFINITY, highY_ = -INFINITY;
  int columns_ = 1, rows_ = 1;
  double cellWidth_ = 1, cellHeight_ = 1;
  // Every corner looked for finds its cell: a product where a quotient would take several
  // times as long. Filling and searching place a corner alike.
  double columnsPerUnit_ = 1, rowsPerUnit_ = 1;
  double lastColumn_ = 0, lastRow_ = 0;
  std::vector<std::uint32_t> starts_;
};

}  // namespace korvane
