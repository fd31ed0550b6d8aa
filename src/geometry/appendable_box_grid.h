// Finds which of the boxes added so far may overlap a query, the latest first, while boxes
// keep being added: a uniform grid over bounds known in advance, each cell listing the boxes
// that meet it.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/fixed_box.h"

namespace korvane {

class AppendableBoxGrid {
 public:
  // Every box added must lie inside the bounds; the expected count sizes the cells.
  AppendableBoxGrid(const FixedBox& bounds, std::size_t expectedBoxes);

  // Adds the box under the next index: 0, 1, 2 and so on.
  std::size_t Add(const FixedBox& box);

  // Sets found to the index of every added box that overlaps the query, in descending order,
  // each once.
  void FindOverlapping(const FixedBox& query, std::vector<std::size_t>& found) const;

  // Replaces a box by a smaller one, as when what it bounds was cut, so that fewer queries
  // find it: the cells that list the box still hold it. A box not inside the old one is not
  // taken.
  void Narrow(std::size_t index, const FixedBox& inside);

  const FixedBox& BoxAt(std::size_t index) const { return boxes_[index]; }

 private:
  struct CellRange {
    std::size_t firstColumn, lastColumn, firstRow, lastRow;
    std::size_t Count() const { return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
  };
  CellRange CellsOf(const FixedBox& box) const;
  std::size_t Column(double x) const;
  std::size_t Row(double y) const;

  FixedBox bounds_;
  std::size_t columns_ = 1, rows_ = 1;
  std::vector<FixedBox> boxes_;
  std::vector<std::vector<std::size_t>> cells_;
  // Boxes over many cells are listed here once instead of in each of them.
  std::vector<std::size_t> wide_;
};

}  // namespace korvane
