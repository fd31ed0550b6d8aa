#include "output/corner_boxes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/parallel_chunks.h"

namespace korvane {

std::vector<CornerBox> ShapeCornerBoxes(const std::vector<Shape>& shapes, unsigned threads) {
  std::vector<CornerBox> boxes(shapes.size());
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      for (const PointD& p : shapes[i].triangles) boxes[i].Add(p);
  });
  return boxes;
}

namespace {

// Places along each axis of the curve.
constexpr double kPlaceSteps = 65535;

// The bits of a 16-bit number spread to the even bits of 32.
std::uint32_t SpreadBits(std::uint32_t v) {
  v = (v | (v << 8)) & 0x00FF00FFu;
  v = (v | (v << 4)) & 0x0F0F0F0Fu;
  v = (v | (v << 2)) & 0x33333333u;
  v = (v | (v << 1)) & 0x55555555u;
  return v;
}

// A key's digits for the sort of places.
constexpr int kKeyDigitBits = 8;
constexpr std::size_t kKeyDigits = std::size_t{1} << kKeyDigitBits;

std::uint32_t PlaceStep(double value, double low, double high) {
  const double share = high > low ? (value - low) / (high - low) : 0;
  // Not a number (a shape with no corner) as the first place.
  return share > 0 ? static_cast<std::uint32_t>(std::min(share, 1.0) * kPlaceSteps) : 0;
}

}  // namespace

std::vector<std::uint32_t> ShapesInPlaceOrder(const std::vector<CornerBox>& boxes,
                                              const CornerBox& all) {
  // The Z-order curve: the bits of the two places interleaved.
  std::vector<std::uint32_t> keys(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const CornerBox& box = boxes[i];
    const std::uint32_t x = PlaceStep((box.lowX + box.highX) / 2, all.lowX, all.highX);
    const std::uint32_t y = PlaceStep((box.lowY + box.highY) / 2, all.lowY, all.highY);
    keys[i] = SpreadBits(x) | SpreadBits(y) << 1;
  }
  // Sorted by key a byte at a time, each pass keeping the order of the last: equal keys stay
  // in the shapes' order. Every run sorts a key a shape, where a comparison sort would take
  // a good part of what the cleaning does on one thread.
  std::vector<std::uint32_t> order(boxes.size()), sorted(boxes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  for (int shift = 0; shift < 32; shift += kKeyDigitBits) {
    std::size_t starts[kKeyDigits + 1] = {};
    for (const std::uint32_t i : order) ++starts[((keys[i] >> shift) & (kKeyDigits - 1)) + 1];
    for (std::size_t d = 1; d <= kKeyDigits; ++d) starts[d] += starts[d - 1];
    for (const std::uint32_t i : order) sorted[starts[(keys[i] >> shift) & (kKeyDigits - 1)]++] = i;
    order.swap(sorted);
  }
  return order;
}

namespace {

// Cells of the coarse grid a corner, at most this many along an axis.
constexpr double kFlagCellsPerCorner = 16;
constexpr double kMostFlagCellsPerAxis = 1024;

// Cells along an extent, and how many a unit holds: one cell for no extent (or none whose
// inverse is finite).
int FlagCells(double extent, double cells, double& perUnit) {
  const int count = static_cast<int>(std::clamp(std::ceil(cells), 1.0, kMostFlagCellsPerAxis));
  perUnit = extent > 0 ? count / extent : 0;
  if (!std::isfinite(perUnit)) return perUnit = 0, 1;
  return perUnit > 0 ? count : 1;
}

}  // namespace

CornersAlongX::CornersAlongX(std::vector<PointD> corners) : corners_(std::move(corners)) {
  std::sort(corners_.begin(), corners_.end(),
            [](const PointD& a, const PointD& b) { return a.x < b.x; });
  for (const PointD& corner : corners_) bounds_.Add(corner);
  if (corners_.empty()) return;
  const double side = std::sqrt(kFlagCellsPerCorner * static_cast<double>(corners_.size()));
  columns_ = FlagCells(bounds_.highX - bounds_.lowX, side, columnsPerUnit_);
  const int rows = FlagCells(bounds_.highY - bounds_.lowY, side, rowsPerUnit_);
  lastColumn_ = columns_ - 1;
  lastRow_ = rows - 1;
  occupied_.assign(static_cast<std::size_t>(columns_) * rows, 0);
  for (const PointD& corner : corners_)
    occupied_[static_cast<std::size_t>(Row(corner.y)) * columns_ + Column(corner.x)] = 1;
}

bool CornersAlongX::NoneInCells(const CornerBox& box) const {
  // A corner in the box is in a cell of the box's range: the cell of a place only grows
  // with it.
  const int firstColumn = Column(box.lowX), lastColumn = Column(box.highX);
  const int lastRow = Row(box.highY);
  for (int row = Row(box.lowY); row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column)
      if (occupied_[static_cast<std::size_t>(row) * columns_ + column] != 0) return false;
  return true;
}

bool CornersAlongX::MissesAll(const CornerBox& box) const {
  return corners_.empty() || box.highX < bounds_.lowX || box.lowX > bounds_.highX ||
         box.highY < bounds_.lowY || box.lowY > bounds_.highY || NoneInCells(box);
}

bool CornersAlongX::MayMeet(const CornerBox& box, std::size_t budget) const {
  if (MissesAll(box)) return false;
  auto p = std::lower_bound(corners_.begin(), corners_.end(), box.lowX,
                            [](const PointD& corner, double x) { return corner.x < x; });
  for (std::size_t looked = 0; p != corners_.end() && p->x <= box.highX; ++p, ++looked) {
    if (looked > budget) return true;
    if (p->y >= box.lowY && p->y <= box.highY) return true;
  }
  return false;
}

}  // namespace korvane
