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
  // `threads` threads.
  CornerGrid(const std::vector<Shape>& shapes, const std::vector<CornerBox>& boxes,
             unsigned threads);

  const std::vector<PointD>& points() const { return points_; }

  // The corner is no longer in the mesh: its places become NaN, which nothing is near.
  void Remove(const PointD& point);

  // The number of cells the box from low to high meets.
  std::size_t CellsMeeting(const PointD& low, const PointD& high) const {
    return static_cast<std::size_t>(Column(high.x) - Column(low.x) + 1) *
           static_cast<std::size_t>(Row(high.y) - Row(low.y) + 1);
  }

  // Every corner in a cell that the box from low to high meets, as an index into points().
  template <typename Visit>
  void ForPointsInBox(const PointD& low, const PointD& high, Visit visit) const {
    const int firstColumn = Column(low.x), lastColumn = Column(high.x);
    const int firstRow = Row(low.y), lastRow = Row(high.y);
    for (int row = firstRow; row <= lastRow; ++row) {
      const std::uint32_t* starts = &starts_[Cell(firstColumn, row)];
      // A row's cells are next to each other, and so are their corners.
      for (std::uint32_t k = starts[0]; k < starts[lastColumn - firstColumn + 1]; ++k) visit(k);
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
    return static_cast<int>(std::clamp(std::floor((x - lowX_) * columnsPerUnit_), 0.0,
                                       static_cast<double>(columns_ - 1)));
  }
  int Row(double y) const {
    return static_cast<int>(
        std::clamp(std::floor((y - lowY_) * rowsPerUnit_), 0.0, static_cast<double>(rows_ - 1)));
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
  std::vector<std::uint32_t> starts_;
};

}  // namespace korvane
