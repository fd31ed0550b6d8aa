#include "geometry/box_reduction.h"

#include <algorithm>

namespace korvane {

namespace {

// The sides of the box a point lies beyond, one bit each.
unsigned SidesBeyond(const FixedPoint& p, const FixedBox& box) {
  return (p.X < box.minX ? 1u : 0u) | (p.X > box.maxX ? 2u : 0u) | (p.Y < box.minY ? 4u : 0u) |
         (p.Y > box.maxY ? 8u : 0u);
}

// Where a walk round the contour may begin without a run crossing its start: at a vertex in
// the box, else after a change of side, else anywhere.
std::size_t WalkStart(const FixedContour& contour, const FixedBox& box) {
  const std::size_t n = contour.size();
  for (std::size_t k = 0; k < n; ++k)
    if (SidesBeyond(contour[k], box) == 0) return k;
  for (std::size_t k = 0; k < n; ++k)
    if ((SidesBeyond(contour[k], box) & SidesBeyond(contour[(k + n - 1) % n], box)) == 0) return k;
  return 0;
}

// Calls keep with each vertex the reduced contour keeps, in order; false when the contour
// lies wholly beyond one side.
template <typename Keep>
bool WalkReduced(const FixedContour& contour, const FixedBox& box, Keep keep) {
  const std::size_t n = contour.size();
  const std::size_t start = WalkStart(contour, box);
  auto at = [&](std::size_t k) -> const FixedPoint& { return contour[(start + k) % n]; };
  for (std::size_t k = 0; k < n;) {
    unsigned common = SidesBeyond(at(k), box);
    if (common == 0) {
      keep(at(k++));
      continue;
    }
    std::size_t last = k;
    while (last + 1 < n && (common & SidesBeyond(at(last + 1), box)) != 0)
      common &= SidesBeyond(at(++last), box);
    if (k == 0 && last + 1 == n) return false;
    keep(at(k));
    if (last > k) keep(at(last));
    k = last + 1;
  }
  return true;
}

}  // namespace

void ReduceToBox(const FixedOutline& outline, const FixedBox& box, FixedOutline& reduced) {
  reduced.clear();
  for (const FixedContour& contour : outline) {
    FixedContour& kept = reduced.emplace_back();
    if (!WalkReduced(contour, box, [&](const FixedPoint& p) { kept.push_back(p); }) ||
        kept.size() < 3)
      reduced.pop_back();
  }
}

std::size_t ReducedPointCount(const FixedOutline& outline, const FixedBox& box) {
  std::size_t total = 0;
  for (const FixedContour& contour : outline) {
    std::size_t count = 0;
    if (WalkReduced(contour, box, [&](const FixedPoint&) { ++count; }) && count >= 3)
      total += count;
  }
  return total;
}

}  // namespace korvane
