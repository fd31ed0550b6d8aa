// Finds, for one shape, the later shapes whose bounds meet its own, without looking at the
// others: a uniform grid over the drawing, each cell listing the boxes that meet it.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/fixed_box.h"

namespace korvane {

class BoxGrid {
 public:
  // Indexes every box by its position in the list; empty boxes overlap nothing and are left
  // out.
  explicit BoxGrid(std::vector<FixedBox> boxes);

  // Appends to found, in ascending order and each once, the index of every box after the
  // given index that overlaps the query.
  void FindOverlapping(const FixedBox& query, std::size_t after,
                       std::vector<std::size_t>& found) const;

 private:
  struct CellRange {
    std::size_t firstColumn, lastColumn, firstRow, lastRow;
    std::size_t Count() const { return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
  };

  void ChooseCells();
  CellRange CellsOf(const FixedBox& box) const;
  std::size_t CellIndex(double value, double origin, std::size_t cellCount) const;
  void AppendLaterOverlapping(const std::vector<std::size_t>& sorted, std::size_t begin,
                              std::size_t end, const FixedBox& query, std::size_t after,
                              std::vector<std::size_t>& found) const;

  std::vector<FixedBox> boxes_;
  double originX_ = 0, originY_ = 0, cellSide_ = 1;
  std::size_t columns_ = 1, rows_ = 1;
  // The boxes of cell c are cellEntries_[cellStarts_[c] .. cellStarts_[c + 1]), ascending.
  std::vector<std::size_t> cellStarts_;
  std::vector<std::size_t> cellEntries_;
  // Boxes that span many cells are kept apart, so that a few huge shapes (a background) do
  // not fill every cell; every query checks them directly.
  std::vector<std::size_t> wide_;
};

}  // namespace korvane
