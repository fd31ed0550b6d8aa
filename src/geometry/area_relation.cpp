#include "geometry/area_relation.h"

#include <algorithm>
#include <cstdint>

namespace korvane {

namespace {

// Below this magnitude, differences of coordinates stay below 2^62 and the cross product of
// two of them, below 2^125, is exact in 128 bits.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 61;

using Wide = __int128;

bool WithinExactLimit(const FixedBox& box) {
  return box.minX > -kExactLimit && box.maxX < kExactLimit && box.minY > -kExactLimit &&
         box.maxY < kExactLimit;
}

// Positive when p lies left of the line from a to b, zero on it.
Wide Side(const FixedPoint& a, const FixedPoint& b, const FixedPoint& p) {
  return Wide{b.X - a.X} * Wide{p.Y - a.Y} - Wide{b.Y - a.Y} * Wide{p.X - a.X};
}

// Whether the segment touches the closed box: it does unless a line parallel to an axis or
// the segment's own line separates them.
bool SegmentMeetsBox(const FixedPoint& a, const FixedPoint& b, const FixedBox& box) {
  if (std::max(a.X, b.X) < box.minX || std::min(a.X, b.X) > box.maxX ||
      std::max(a.Y, b.Y) < box.minY || std::min(a.Y, b.Y) > box.maxY)
    return false;
  const FixedPoint corners[] = {
      {box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
  bool left = false, right = false;
  for (const FixedPoint& corner : corners) {
    const Wide side = Side(a, b, corner);
    left = left || side >= 0;
    right = right || side <= 0;
  }
  return left && right;
}

bool AnyEdgeMeetsBox(const FixedOutline& outline, const FixedBox& box) {
  for (const FixedContour& contour : outline)
    for (std::size_t k = 0, n = contour.size(); k < n; ++k)
      if (SegmentMeetsBox(contour[k], contour[(k + 1) % n], box)) return true;
  return false;
}

// The outline's winding number around a point on none of its edges.
int WindingAround(const FixedOutline& outline, const FixedPoint& p) {
  int winding = 0;
  for (const FixedContour& contour : outline)
    for (std::size_t k = 0, n = contour.size(); k < n; ++k) {
      const FixedPoint& a = contour[k];
      const FixedPoint& b = contour[(k + 1) % n];
      if (a.Y <= p.Y) {
        if (b.Y > p.Y && Side(a, b, p) > 0) ++winding;
      } else if (b.Y <= p.Y && Side(a, b, p) < 0) {
        --winding;
      }
    }
  return winding;
}

const FixedPoint* AnyVertex(const FixedOutline& outline) {
  for (const FixedContour& contour : outline)
    if (!contour.empty()) return &contour.front();
  return nullptr;
}

}  // namespace

AreaRelation RelateAreas(const FixedOutline& first, const FixedBox& firstBox,
                         const FixedOutline& second, const FixedBox& secondBox) {
  if (!Overlap(firstBox, secondBox)) return AreaRelation::kApart;
  const FixedPoint* firstVertex = AnyVertex(first);
  const FixedPoint* secondVertex = AnyVertex(second);
  if (firstVertex == nullptr || secondVertex == nullptr) return AreaRelation::kApart;
  if (!WithinExactLimit(firstBox) || !WithinExactLimit(secondBox)) return AreaRelation::kUnknown;
  if (!AnyEdgeMeetsBox(second, firstBox))
    return WindingAround(second, *firstVertex) != 0 ? AreaRelation::kFirstInside
                                                    : AreaRelation::kApart;
  if (!AnyEdgeMeetsBox(first, secondBox))
    return WindingAround(first, *secondVertex) != 0 ? AreaRelation::kSecondInside
                                                    : AreaRelation::kApart;
  return AreaRelation::kUnknown;
}

}  // namespace korvane
