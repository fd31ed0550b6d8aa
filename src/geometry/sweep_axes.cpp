#include "geometry/sweep_axes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/fixed_box.h"

namespace korvane {

namespace {

// Swapping pays only when a horizontal line crosses this many edges on average, and a
// vertical one at most a quarter as many.
constexpr double kMinEdgesOnALine = 64.0;
constexpr double kCheaperBy = 4.0;

// No edge is higher than the whole height, so a horizontal line crosses on average at most
// as many edges as there are.
bool HasEdgesForSwapping(OutlineRefs outlines, OutlineRefs more) {
  std::size_t edges = 0;
  for (OutlineRefs list : {outlines, more})
    for (const FixedOutline* outline : list)
      for (const FixedContour& contour : *outline) edges += contour.size();
  return static_cast<double>(edges) >= kMinEdgesOnALine;
}

}  // namespace

bool SweepsCheaperAcross(OutlineRefs outlines, OutlineRefs more) {
  // Most calls are for a few small shapes, which can never pass the test below.
  if (!HasEdgesForSwapping(outlines, more)) return false;
  // A line at a random height crosses an edge with the chance of the edge's height over the
  // whole height: the edges' heights added up, over the whole height, are the edges that a
  // horizontal line crosses on average, and likewise for widths and vertical lines.
  double heights = 0, widths = 0;
  FixedBox box;
  for (OutlineRefs list : {outlines, more})
    for (const FixedOutline* outline : list)
      for (const FixedContour& contour : *outline) {
        box = Union(box, BoundingBox(contour));
        for (std::size_t k = 0; k < contour.size(); ++k) {
          const FixedPoint& from = contour[k];
          const FixedPoint& to = contour[(k + 1) % contour.size()];
          heights += std::fabs(static_cast<double>(to.Y) - static_cast<double>(from.Y));
          widths += std::fabs(static_cast<double>(to.X) - static_cast<double>(from.X));
        }
      }
  if (box.Empty()) return false;
  const double height = static_cast<double>(box.maxY) - static_cast<double>(box.minY);
  const double width = static_cast<double>(box.maxX) - static_cast<double>(box.minX);
  if (height <= 0 || width <= 0) return false;
  const double onHorizontal = heights / height, onVertical = widths / width;
  return onHorizontal >= kMinEdgesOnALine && onVertical * kCheaperBy <= onHorizontal;
}

void SwapAxes(FixedOutline& outline) {
  for (FixedContour& contour : outline) {
    for (FixedPoint& point : contour) std::swap(point.X, point.Y);
    std::reverse(contour.begin(), contour.end());
  }
}

}  // namespace korvane
