// Finds, for one shape, the later shapes whose bounds meet its own, without looking at the
// others: a uniform grid over the drawing, each cell listing the boxes that meet it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/fixed_box.h"

namespace korvane {

class BoxGrid {
 public:
  // A list of box indices in ascending order: the boxes that meet one cell, or the wide
  // boxes that no cell lists.
  struct Bucket {
    std::size_t id;
    const std::size_t* begin;
    const std::size_t* end;
  };

  // Indexes every box by its position in the list; empty boxes overlap nothing and are left
  // out.
  explicit BoxGrid(std::vector<FixedBox> boxes);

  // Appends to found, in ascending order and each once, the index of every box after the
  // given index that overlaps the query.
  void FindOverlapping(const FixedBox& query, std::size_t after,
                       std::vector<std::size_t>& found) const;

  // Every box overlapping the query is in one of these buckets: the cells the query meets,
  // then the wide boxes. Nothing for an empty query.
  void BucketsMeeting(const FixedBox& query, std::vector<Bucket>& buckets) const;
  const FixedBox& BoxAt(std::size_t index) const { return boxes_[index]; }
  std::size_t BucketCount() const { return columns_ * rows_ + 1; }
  Bucket BucketAt(std::size_t id) const;
  bool IsWideBucket(std::size_t id) const { return id == columns_ * rows_; }
  // The part of the plane a cell stands for: the cells tile the bounds of all boxes, and
  // every box with area in a cell's region is listed in that cell (or among the wide boxes).
  FixedBox CellRegion(std::size_t id) const;

 private:
  struct CellRange {
    std::size_t firstColumn, lastColumn, firstRow, lastRow;
    std::size_t Count() const { return (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1); }
  };

  void ChooseCells();
  CellRange CellsOf(const FixedBox& box) const;
  std::size_t CellIndex(std::int64_t value, std::int64_t origin, std::size_t cellCount) const;
  std::int64_t CellBorder(std::size_t index, std::int64_t origin, std::size_t cellCount,
                          std::int64_t low, std::int64_t high) const;
  void AppendLaterOverlapping(const std::vector<std::size_t>& sorted, std::size_t begin,
                              std::size_t end, const FixedBox& query, std::size_t after,
                              std::vector<std::size_t>& found) const;

  std::vector<FixedBox> boxes_;
  // The bounds of every box; the cells are laid over the bounds of most of them, so that a
  // few far-off shapes do not spread the grid so thin that the others share one cell.
  FixedBox world_;
  std::int64_t originX_ = 0, originY_ = 0;
  std::uint64_t cellSide_ = 1;
  std::size_t columns_ = 1, rows_ = 1;
  // The boxes of cell c are cellEntries_[cellStarts_[c] .. cellStarts_[c + 1]), ascending.
  std::vector<std::size_t> cellStarts_;
  std::vector<std::size_t> cellEntries_;
  // Boxes that span many cells are kept apart, so that a few huge shapes (a background) do
  // not fill every cell; every query checks them directly.
  std::vector<std::size_t> wide_;
};

}  // namespace korvane
