// transform-origin: an element's transform applies about a point of its reference box, the
// nearest viewport's (at the user space's origin, as big as the viewBox) or the box of the
// element's own geometry. That box must be known before the element is drawn under the
// transform, so its content is walked once for its geometry alone.
#include <algorithm>
#include <limits>

#include "full_svg/full_svg_walk.h"
#include "full_svg/walk_support.h"

namespace korvane {

Affine FullSvgWalk::TransformAboutOrigin(const TiXmlElement& element, const ComputedStyle& style,
                                         const Placement& placement) {
  const TransformOrigin& origin = style.transformOrigin;
  UserBox box{0, 0, placement.viewport.width, placement.viewport.height};
  if (style.transformBox != TransformBox::kViewBox && !ReferenceBox(element, style, placement, box))
    box = {};  // nothing drawn: a box of no size where the user space begins
  const double x = box.minX + origin.x.length + origin.x.share * (box.maxX - box.minX);
  const double y = box.minY + origin.y.length + origin.y.share * (box.maxY - box.minY);
  if (x == 0 && y == 0) return style.transform;
  return Translation(-x, -y).Then(style.transform).Then(Translation(x, y));
}

// The box of the element's fill geometry in its user space (grown by half the stroke width
// for the stroke box); false when it draws no geometry. What the walk for it counts, draws or
// keeps for other boxes is put back as it was.
bool FullSvgWalk::ReferenceBox(const TiXmlElement& element, const ComputedStyle& style,
                               const Placement& placement, UserBox& box) {
  const std::map<std::string, int> keptRejections = rejections, keptApproximations = approximations,
                                   keptDrewNothing = drewNothing;
  const std::size_t keptShapeElements = shapeElementsRead, keptAreas = areas.size();
  const double keptEdges = edgesDrawn_;
  const bool keptGeometryOnly = geometryOnly_;
  std::vector<PointD> outerBoxPoints;
  std::vector<std::size_t> outerBoxStarts{0};
  outerBoxPoints.swap(boxPoints_);
  outerBoxStarts.swap(boxStarts_);
  geometryOnly_ = true;
  DrawContent(element, style, placement);
  geometryOnly_ = keptGeometryOnly;
  std::vector<PointD> points;
  points.swap(boxPoints_);
  outerBoxPoints.swap(boxPoints_);
  outerBoxStarts.swap(boxStarts_);
  areas.resize(keptAreas);
  rejections = keptRejections;
  approximations = keptApproximations;
  drewNothing = keptDrewNothing;
  shapeElementsRead = keptShapeElements;
  edgesDrawn_ = keptEdges;

  Affine fromRoot;
  if (points.empty() || !InvertAffine(placement.toRoot, fromRoot)) return false;
  box = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
         -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const PointD& point : points) {
    const PointD user = fromRoot.Apply(point);
    box = {std::min(box.minX, user.x), std::min(box.minY, user.y), std::max(box.maxX, user.x),
           std::max(box.maxY, user.y)};
  }
  if (style.transformBox == TransformBox::kStrokeBox && style.stroke.painted) {
    const double half = style.strokeWidth / 2;
    box = {box.minX - half, box.minY - half, box.maxX + half, box.maxY + half};
  }
  return true;
}

}  // namespace korvane
