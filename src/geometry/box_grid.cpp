#include "geometry/box_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvane {

namespace {

// A box meeting more cells than this is checked by every query instead of being listed in
// each of its cells.
constexpr std::size_t kMaxCellsPerBox = 16;
// Cells per indexed box at most, so the grid's memory stays proportional to the shapes.
constexpr double kMaxCellsPerShape = 4.0;
// Up to this many ascending runs (cells and the wide boxes) are merged; more are sorted.
constexpr std::size_t kMaxMergedRuns = 32;
// The cells cover all boxes but this share (1/kOutermostShare) of the outermost on each side.
constexpr std::size_t kOutermostShare = 1024;

double Extent(const FixedBox& box) {
  return std::max(static_cast<double>(box.maxX) - static_cast<double>(box.minX),
                  static_cast<double>(box.maxY) - static_cast<double>(box.minY));
}

}  // namespace

BoxGrid::BoxGrid(std::vector<FixedBox> boxes) : boxes_(std::move(boxes)) {
  ChooseCells();
  std::vector<std::size_t> counts(columns_ * rows_ + 1, 0);
  std::vector<CellRange> ranges(boxes_.size());
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    if (boxes_[k].Empty()) continue;
    ranges[k] = CellsOf(boxes_[k]);
    if (ranges[k].Count() > kMaxCellsPerBox) {
      wide_.push_back(k);
      continue;
    }
    for (std::size_t row = ranges[k].firstRow; row <= ranges[k].lastRow; ++row)
      for (std::size_t column = ranges[k].firstColumn; column <= ranges[k].lastColumn; ++column)
        ++counts[row * columns_ + column + 1];
  }
  cellStarts_.resize(counts.size());
  std::partial_sum(counts.begin(), counts.end(), cellStarts_.begin());
  cellEntries_.resize(cellStarts_.back());
  // Filled in ascending box order, so every cell's list comes out sorted.
  std::vector<std::size_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    if (boxes_[k].Empty() || ranges[k].Count() > kMaxCellsPerBox) continue;
    for (std::size_t row = ranges[k].firstRow; row <= ranges[k].lastRow; ++row)
      for (std::size_t column = ranges[k].firstColumn; column <= ranges[k].lastColumn; ++column)
        cellEntries_[next[row * columns_ + column]++] = k;
  }
}

// Cells about as large as a typical box, so most boxes meet one to four cells, but never
// more cells than a few per box: piled-up shapes then share a handful of cells, and widely
// spread small ones do not leave most cells empty. The cells cover the bounds of all boxes
// but for the few outermost on each side, which the outer cells take in.
void BoxGrid::ChooseCells() {
  std::vector<std::int64_t> minX, minY, maxX, maxY;
  std::vector<double> extents;
  for (const FixedBox& box : boxes_) {
    if (box.Empty()) continue;
    world_ = Union(world_, box);
    minX.push_back(box.minX);
    minY.push_back(box.minY);
    maxX.push_back(box.maxX);
    maxY.push_back(box.maxY);
    extents.push_back(Extent(box));
  }
  if (extents.empty()) return;
  const std::size_t outermost = extents.size() / kOutermostShare;
  auto lowest = [&](std::vector<std::int64_t>& values) {
    std::nth_element(values.begin(), values.begin() + outermost, values.end());
    return values[outermost];
  };
  auto highest = [&](std::vector<std::int64_t>& values) {
    std::nth_element(values.begin(), values.end() - 1 - outermost, values.end());
    return values[values.size() - 1 - outermost];
  };
  const FixedBox core{lowest(minX), lowest(minY), std::max(highest(maxX), lowest(minX)),
                      std::max(highest(maxY), lowest(minY))};
  std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
  const double width = static_cast<double>(core.maxX) - static_cast<double>(core.minX);
  const double height = static_cast<double>(core.maxY) - static_cast<double>(core.minY);
  const double densest = std::sqrt(width * height / (kMaxCellsPerShape * extents.size()));
  cellSide_ =
      static_cast<std::uint64_t>(std::ceil(std::max({extents[extents.size() / 2], densest, 1.0})));
  originX_ = core.minX;
  originY_ = core.minY;
  const double limit = kMaxCellsPerShape * static_cast<double>(extents.size());
  const double side = static_cast<double>(cellSide_);
  const double columns = std::floor(width / side) + 1;
  const double rows = std::floor(height / side) + 1;
  // A very flat drawing: one axis alone could ask for more cells than the limit.
  columns_ = static_cast<std::size_t>(std::min(columns, limit));
  rows_ = static_cast<std::size_t>(std::min(rows, limit / static_cast<double>(columns_)));
  rows_ = std::max<std::size_t>(rows_, 1);
}

// Cells are whole grid units wide, so the cell of a coordinate is exact and the borders of
// the cells' regions lie on the fixed-point grid.
std::size_t BoxGrid::CellIndex(std::int64_t value, std::int64_t origin,
                               std::size_t cellCount) const {
  if (value <= origin) return 0;
  const std::uint64_t offset =
      static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(origin);
  return static_cast<std::size_t>(std::min<std::uint64_t>(offset / cellSide_, cellCount - 1));
}

BoxGrid::CellRange BoxGrid::CellsOf(const FixedBox& box) const {
  return CellRange{CellIndex(box.minX, originX_, columns_), CellIndex(box.maxX, originX_, columns_),
                   CellIndex(box.minY, originY_, rows_), CellIndex(box.maxY, originY_, rows_)};
}

// The low border of a cell along one axis; the first cell reaches down to the lowest box and
// the one past the last up to beyond the highest.
std::int64_t BoxGrid::CellBorder(std::size_t index, std::int64_t origin, std::size_t cellCount,
                                 std::int64_t low, std::int64_t high) const {
  if (index == 0) return std::min(low, origin);
  if (index >= cellCount) return high + 1;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(origin) + index * cellSide_);
}

FixedBox BoxGrid::CellRegion(std::size_t id) const {
  if (IsWideBucket(id)) return FixedBox{world_.minX, world_.minY, world_.maxX + 1, world_.maxY + 1};
  const std::size_t column = id % columns_, row = id / columns_;
  return FixedBox{CellBorder(column, originX_, columns_, world_.minX, world_.maxX),
                  CellBorder(row, originY_, rows_, world_.minY, world_.maxY),
                  CellBorder(column + 1, originX_, columns_, world_.minX, world_.maxX),
                  CellBorder(row + 1, originY_, rows_, world_.minY, world_.maxY)};
}

BoxGrid::Bucket BoxGrid::BucketAt(std::size_t id) const {
  if (IsWideBucket(id)) return Bucket{id, wide_.data(), wide_.data() + wide_.size()};
  return Bucket{id, cellEntries_.data() + cellStarts_[id],
                cellEntries_.data() + cellStarts_[id + 1]};
}

void BoxGrid::BucketsMeeting(const FixedBox& query, std::vector<Bucket>& buckets) const {
  buckets.clear();
  if (query.Empty()) return;
  const CellRange range = CellsOf(query);
  for (std::size_t row = range.firstRow; row <= range.lastRow; ++row)
    for (std::size_t column = range.firstColumn; column <= range.lastColumn; ++column)
      buckets.push_back(BucketAt(row * columns_ + column));
  buckets.push_back(BucketAt(columns_ * rows_));
}

void BoxGrid::AppendLaterOverlapping(const std::vector<std::size_t>& sorted, std::size_t begin,
                                     std::size_t end, const FixedBox& query, std::size_t after,
                                     std::vector<std::size_t>& found) const {
  auto first = std::upper_bound(sorted.begin() + begin, sorted.begin() + end, after);
  for (; first != sorted.begin() + end; ++first)
    if (Overlap(boxes_[*first], query)) found.push_back(*first);
}

void BoxGrid::FindOverlapping(const FixedBox& query, std::size_t after,
                              std::vector<std::size_t>& found) const {
  if (query.Empty()) return;
  // Each cell gives an ascending run; merging the runs keeps the cost linear where sorting
  // them would not, which tells when hundreds of piled-up shapes meet every query.
  std::size_t runStarts[kMaxMergedRuns + 1];
  std::size_t runCount = 0;
  const std::size_t start = found.size();
  const CellRange range = CellsOf(query);
  for (std::size_t row = range.firstRow; row <= range.lastRow; ++row)
    for (std::size_t column = range.firstColumn; column <= range.lastColumn; ++column) {
      const std::size_t cell = row * columns_ + column;
      if (runCount < kMaxMergedRuns) runStarts[runCount] = found.size();
      ++runCount;
      AppendLaterOverlapping(cellEntries_, cellStarts_[cell], cellStarts_[cell + 1], query, after,
                             found);
    }
  if (runCount < kMaxMergedRuns) runStarts[runCount] = found.size();
  ++runCount;
  AppendLaterOverlapping(wide_, 0, wide_.size(), query, after, found);
  if (runCount > kMaxMergedRuns) {
    std::sort(found.begin() + start, found.end());
  } else {
    runStarts[runCount] = found.size();
    for (std::size_t width = 1; width < runCount; width *= 2)
      for (std::size_t first = 0; first + width < runCount; first += 2 * width)
        std::inplace_merge(found.begin() + runStarts[first],
                           found.begin() + runStarts[first + width],
                           found.begin() + runStarts[std::min(first + 2 * width, runCount)]);
  }
  // A box meeting several cells of the query was found once in each.
  found.erase(std::unique(found.begin() + start, found.end()), found.end());
}

}  // namespace korvane
