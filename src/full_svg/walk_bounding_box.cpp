// Object bounding boxes for objectBoundingBox units of clips and masks: the fill geometry of
// what an element draws, its children of opacity 0 included, strokes and clips left out.
#include <algorithm>
#include <limits>

#include "full_svg/full_svg_walk.h"
#include "full_svg/viewport.h"

namespace korvane {

FullSvgWalk::BoxMark::BoxMark(FullSvgWalk& walk, const ComputedStyle& style)
    : walk_(walk), open_(!style.clipPath.empty() || !style.mask.empty()) {
  if (open_) walk_.boxStarts_.push_back(walk_.boxPoints_.size());
}

FullSvgWalk::BoxMark::~BoxMark() {
  if (!open_) return;
  walk_.boxStarts_.pop_back();
  // An enclosing mark still wants what was kept; with none open it is of no further use.
  if (walk_.boxStarts_.empty()) walk_.boxPoints_.clear();
}

void FullSvgWalk::KeepBoxGeometry(const SubpathList& subpaths, const Affine& toRoot) {
  if (boxStarts_.empty()) return;
  for (const Subpath& subpath : subpaths)
    for (const PointD& point : subpath.points) boxPoints_.push_back(toRoot.Apply(point));
}

bool FullSvgWalk::BoundingBox(const Affine& toRoot, Affine& unitToUser) const {
  Affine fromRoot;
  if (boxStarts_.empty() || !InvertAffine(toRoot, fromRoot)) return false;
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (std::size_t i = boxStarts_.back(); i < boxPoints_.size(); ++i) {
    const PointD user = fromRoot.Apply(boxPoints_[i]);
    minX = std::min(minX, user.x);
    minY = std::min(minY, user.y);
    maxX = std::max(maxX, user.x);
    maxY = std::max(maxY, user.y);
  }
  if (!(maxX > minX && maxY > minY)) return false;
  unitToUser = Affine{maxX - minX, 0, 0, maxY - minY, minX, minY};
  return true;
}

}  // namespace korvane
