#include "output/corner_grid.h"

#include <utility>

namespace korvane {

bool PointLess(const PointD& a, const PointD& b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

CornerGrid::CornerGrid(std::vector<PointD> points) : points_(std::move(points)) {
  for (const PointD& p : points_) {
    lowX_ = std::min(lowX_, p.x), highX_ = std::max(highX_, p.x);
    lowY_ = std::min(lowY_, p.y), highY_ = std::max(highY_, p.y);
  }
  const double width = std::max(highX_ - lowX_, 0.0), height = std::max(highY_ - lowY_, 0.0);
  // A few cells a corner, as square as the box allows: a search along an edge then meets few
  // corners that are not near it.
  const double cells = std::max<double>(1, kCellsPerCorner * static_cast<double>(points_.size()));
  const double side =
      width > 0 && height > 0 ? std::sqrt(width * height / cells) : std::max(width, height) / cells;
  columns_ = CellCount(width, side);
  rows_ = CellCount(height, side);
  cellWidth_ = width > 0 ? width / columns_ : 1;
  cellHeight_ = height > 0 ? height / rows_ : 1;
  std::vector<std::uint32_t> cellOf(points_.size());
  starts_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  for (std::size_t k = 0; k < points_.size(); ++k) {
    cellOf[k] = static_cast<std::uint32_t>(Cell(Column(points_[k].x), Row(points_[k].y)));
    ++starts_[cellOf[k] + 1];
  }
  for (std::size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
  // Kept in the order of their cells, so that a search reads each cell's corners in a row.
  std::vector<PointD> ordered(points_.size());
  std::vector<std::uint32_t> filled(starts_.begin(), starts_.end() - 1);
  for (std::size_t k = 0; k < points_.size(); ++k) ordered[filled[cellOf[k]]++] = points_[k];
  // A corner that several shapes share is kept once.
  std::size_t kept = 0;
  for (std::size_t cell = 0; cell + 1 < starts_.size(); ++cell) {
    const auto first = ordered.begin() + starts_[cell], end = ordered.begin() + starts_[cell + 1];
    std::sort(first, end, PointLess);
    starts_[cell] = static_cast<std::uint32_t>(kept);
    for (auto p = first; p != end; ++p)
      if (p == first || !(*p == *(p - 1))) ordered[kept++] = *p;
  }
  starts_.back() = static_cast<std::uint32_t>(kept);
  ordered.resize(kept);
  points_ = std::move(ordered);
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

std::vector<PointD> MeshCorners(const std::vector<Shape>& shapes) {
  std::size_t count = 0;
  for (const Shape& shape : shapes) count += shape.triangles.size();
  std::vector<PointD> corners;
  corners.reserve(count);
  for (const Shape& shape : shapes)
    corners.insert(corners.end(), shape.triangles.begin(), shape.triangles.end());
  return corners;
}

}  // namespace korvane
