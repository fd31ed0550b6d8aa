#include "geometry/appendable_box_grid.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// About this many boxes to a cell when they are spread evenly, and never more cells a side
// than this, so that the grid's own lists stay small beside the areas they index.
constexpr double kBoxesPerCell = 2;
constexpr std::size_t kMaxCellsPerSide = 512;
// A box over more cells than this goes to the wide list.
constexpr std::size_t kWideCellCount = 64;

std::size_t CellIndex(double value, double low, double high, std::size_t count) {
  if (!(high > low)) return 0;
  const double position = std::floor((value - low) / (high - low) * static_cast<double>(count));
  if (!(position > 0)) return 0;
  return std::min(static_cast<std::size_t>(position), count - 1);
}

}  // namespace

AppendableBoxGrid::AppendableBoxGrid(const FixedBox& bounds, std::size_t expectedBoxes)
    : bounds_(bounds) {
  const double side = std::ceil(std::sqrt(static_cast<double>(expectedBoxes) / kBoxesPerCell));
  columns_ = rows_ = std::clamp<std::size_t>(static_cast<std::size_t>(side), 1, kMaxCellsPerSide);
  cells_.resize(columns_ * rows_);
  boxes_.reserve(expectedBoxes);
}

// The cell of a coordinate is a monotonic function of it, so two boxes that overlap share a
// cell however the division rounds at a border.
std::size_t AppendableBoxGrid::Column(double x) const {
  return CellIndex(x, static_cast<double>(bounds_.minX), static_cast<double>(bounds_.maxX),
                   columns_);
}

std::size_t AppendableBoxGrid::Row(double y) const {
  return CellIndex(y, static_cast<double>(bounds_.minY), static_cast<double>(bounds_.maxY), rows_);
}

AppendableBoxGrid::CellRange AppendableBoxGrid::CellsOf(const FixedBox& box) const {
  return CellRange{Column(static_cast<double>(box.minX)), Column(static_cast<double>(box.maxX)),
                   Row(static_cast<double>(box.minY)), Row(static_cast<double>(box.maxY))};
}

std::size_t AppendableBoxGrid::Add(const FixedBox& box) {
  const std::size_t index = boxes_.size();
  boxes_.push_back(box);
  if (box.Empty()) return index;
  const CellRange range = CellsOf(box);
  if (range.Count() > kWideCellCount) {
    wide_.push_back(index);
    return index;
  }
  for (std::size_t row = range.firstRow; row <= range.lastRow; ++row)
    for (std::size_t column = range.firstColumn; column <= range.lastColumn; ++column)
      cells_[row * columns_ + column].push_back(index);
  return index;
}

void AppendableBoxGrid::Narrow(std::size_t index, const FixedBox& inside) {
  FixedBox& box = boxes_[index];
  if (inside.minX >= box.minX && inside.maxX <= box.maxX && inside.minY >= box.minY &&
      inside.maxY <= box.maxY)
    box = inside;
}

void AppendableBoxGrid::FindOverlapping(const FixedBox& query,
                                        std::vector<std::size_t>& found) const {
  found.clear();
  if (query.Empty()) return;
  const CellRange range = CellsOf(query);
  // A query over more cells than there are boxes looks at the boxes themselves.
  if (range.Count() > boxes_.size()) {
    for (std::size_t index = boxes_.size(); index-- > 0;)
      if (Overlap(boxes_[index], query)) found.push_back(index);
    return;
  }
  for (std::size_t row = range.firstRow; row <= range.lastRow; ++row)
    for (std::size_t column = range.firstColumn; column <= range.lastColumn; ++column)
      for (std::size_t index : cells_[row * columns_ + column])
        if (Overlap(boxes_[index], query)) found.push_back(index);
  for (std::size_t index : wide_)
    if (Overlap(boxes_[index], query)) found.push_back(index);
  std::sort(found.begin(), found.end(), std::greater<>());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace korvane
