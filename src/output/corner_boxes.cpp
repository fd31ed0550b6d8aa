#include "output/corner_boxes.h"

#include <algorithm>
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

CornersAlongX::CornersAlongX(std::vector<PointD> corners) : corners_(std::move(corners)) {
  std::sort(corners_.begin(), corners_.end(),
            [](const PointD& a, const PointD& b) { return a.x < b.x; });
}

bool CornersAlongX::MayMeet(const CornerBox& box, std::size_t budget) const {
  auto p = std::lower_bound(corners_.begin(), corners_.end(), box.lowX,
                            [](const PointD& corner, double x) { return corner.x < x; });
  for (std::size_t looked = 0; p != corners_.end() && p->x <= box.highX; ++p, ++looked) {
    if (looked > budget) return true;
    if (p->y >= box.lowY && p->y <= box.highY) return true;
  }
  return false;
}

}  // namespace korvane
