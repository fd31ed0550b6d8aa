#include "output/corner_grid.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>

#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

// A shape's neighbouring triangles share most of their corners, and the grid keeps each corner
// once whatever is passed to it: a corner is passed over when it is the last one seen in its
// slot of a small table, found by the bits of its coordinates.
constexpr std::size_t kRecentSlots = 16;

template <typename Visit>
void ForMostCornersOnce(const std::vector<PointD>& points, Visit visit) {
  // No corner has these bits: a NaN with a payload no arithmetic makes.
  constexpr std::uint64_t kEmpty = 0x7FF4DEADBEEF0001u;
  std::uint64_t recentX[kRecentSlots], recentY[kRecentSlots];
  std::fill(recentX, recentX + kRecentSlots, kEmpty);
  std::fill(recentY, recentY + kRecentSlots, kEmpty);
  for (const PointD& p : points) {
    std::uint64_t x, y;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    const std::uint64_t mixed = (x ^ (y * 0x9E3779B97F4A7C15u)) * 0xC2B2AE3D27D4EB4Fu;
    const std::size_t slot = static_cast<std::size_t>(mixed >> 60);
    if (recentX[slot] == x && recentY[slot] == y) continue;
    recentX[slot] = x;
    recentY[slot] = y;
    visit(p);
  }
}

// Equal corners in order of their bits' sign, so that which of 0 and -0 a cell keeps does not
// depend on the order the threads placed them in.
bool CornerLess(const PointD& a, const PointD& b) {
  if (PointLess(a, b)) return true;
  if (PointLess(b, a)) return false;
  return std::signbit(a.x) > std::signbit(b.x) ||
         (std::signbit(a.x) == std::signbit(b.x) && std::signbit(a.y) > std::signbit(b.y));
}

}  // namespace

CornerGrid::CornerGrid(const std::vector<Shape>& shapes, const std::vector<CornerBox>& boxes,
                       const std::vector<std::uint32_t>& placeOrder, unsigned threads) {
  CornerBox box;
  std::size_t corners = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    box.Add(boxes[i]);
    corners += shapes[i].triangles.size();
  }
  lowX_ = box.lowX, highX_ = box.highX, lowY_ = box.lowY, highY_ = box.highY;
  const double width = std::max(highX_ - lowX_, 0.0), height = std::max(highY_ - lowY_, 0.0);
  // A few cells a corner, as square as the box allows: a search along an edge then meets few
  // corners that are not near it.
  const double cells = std::max<double>(1, kCellsPerCorner * static_cast<double>(corners));
  const double side =
      width > 0 && height > 0 ? std::sqrt(width * height / cells) : std::max(width, height) / cells;
  columns_ = CellCount(width, side);
  rows_ = CellCount(height, side);
  cellWidth_ = width > 0 ? width / columns_ : 1;
  cellHeight_ = height > 0 ? height / rows_ : 1;
  columnsPerUnit_ = 1 / cellWidth_;
  rowsPerUnit_ = 1 / cellHeight_;
  // Cells narrower than the least normal number have no finite inverse: one column or row.
  if (!std::isfinite(columnsPerUnit_)) columns_ = 1, columnsPerUnit_ = 0;
  if (!std::isfinite(rowsPerUnit_)) rows_ = 1, rowsPerUnit_ = 0;
  lastColumn_ = columns_ - 1;
  lastRow_ = rows_ - 1;
  const std::size_t cellCount = static_cast<std::size_t>(columns_) * rows_;
  const auto cellOf = [&](const PointD& p) { return Cell(Column(p.x), Row(p.y)); };
  // Counted, then placed, on every thread, each pass reading the shapes' triangles again
  // rather than keeping every corner with its cell in between: that list would be the
  // cleaning's largest. Where a corner lands within its cell varies from run to run until the
  // cell is sorted.
  std::vector<std::atomic<std::uint32_t>> next(cellCount + 1);
  ForEachChunk(placeOrder.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t place = begin; place < end; ++place) {
      PrefetchAhead(shapes, placeOrder, place, end);
      ForMostCornersOnce(shapes[placeOrder[place]].triangles, [&](const PointD& p) {
        next[cellOf(p) + 1].fetch_add(1, std::memory_order_relaxed);
      });
    }
  });
  std::vector<std::uint32_t> placed(cellCount + 1, 0);
  for (std::size_t c = 1; c <= cellCount; ++c)
    placed[c] = placed[c - 1] + next[c].load(std::memory_order_relaxed);
  for (std::size_t c = 0; c < cellCount; ++c) next[c].store(placed[c], std::memory_order_relaxed);
  std::vector<PointD> every(placed.back());
  ForEachChunk(placeOrder.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t place = begin; place < end; ++place) {
      PrefetchAhead(shapes, placeOrder, place, end);
      ForMostCornersOnce(shapes[placeOrder[place]].triangles, [&](const PointD& p) {
        every[next[cellOf(p)].fetch_add(1, std::memory_order_relaxed)] = p;
      });
    }
  });
  // A corner that several triangles share is kept once, in the order of its cell, so that a
  // search reads each cell's corners in a row.
  std::vector<std::uint32_t> kept(cellCount, 0);
  ForEachChunk(cellCount, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t cell = begin; cell < end; ++cell) {
      const auto first = every.begin() + placed[cell], last = every.begin() + placed[cell + 1];
      if (last - first > 1) std::sort(first, last, CornerLess);
      kept[cell] = static_cast<std::uint32_t>(std::unique(first, last) - first);
    }
  });
  starts_.assign(cellCount + 1, 0);
  for (std::size_t c = 0; c < cellCount; ++c) starts_[c + 1] = starts_[c] + kept[c];
  points_.resize(starts_.back());
  ForEachChunk(cellCount, threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t cell = begin; cell < end; ++cell)
      std::copy_n(every.begin() + placed[cell], kept[cell], points_.begin() + starts_[cell]);
  });
}

void CornerGrid::Remove(const PointD& point) {
  const std::size_t cell = Cell(Column(point.x), Row(point.y));
  for (std::uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k)
    if (points_[k] == point) points_[k] = PointD{NAN, NAN};
}

int CornerGrid::CellCount(double extent, double side) {
  if (!(extent > 0) || !(side > 0)) return 1;
  return static_cast<int>(std::clamp(std::ceil(extent / side), 1.0, kMostCellsPerAxis));
}

}  // namespace korvane
