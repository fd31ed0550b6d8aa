// clipPath: the areas an element drew cut to the union of the clip's children.
#include <tinyxml.h>

#include <algorithm>
#include <limits>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/referenced_content.h"
#include "full_svg/svg_values.h"
#include "full_svg/viewport.h"
#include "full_svg/walk_support.h"

namespace korvane {

void FullSvgWalk::ClipAreasFrom(std::size_t firstArea, const FixedOutline& clip) {
  for (std::size_t i = firstArea; i < areas.size(); ++i)
    areas[i].area = Combined(IntersectAreas, areas[i].area, clip);
  areas.erase(std::remove_if(areas.begin() + static_cast<std::ptrdiff_t>(firstArea), areas.end(),
                             [](const PaintedArea& painted) { return painted.area.empty(); }),
              areas.end());
}

// The computed style of an element drawn only by reference: its properties inherit from where
// it stands in the document (clip-rule set on a clipPath's group), not from the referrer.
ComputedStyle FullSvgWalk::StyleFromAncestors(const TiXmlElement& element,
                                              const ViewportSize& viewport) const {
  std::vector<const TiXmlElement*> path;
  for (const TiXmlNode* node = &element; node != nullptr && node->ToElement() != nullptr;
       node = node->Parent())
    path.push_back(node->ToElement());
  ComputedStyle style;
  for (auto at = path.rbegin(); at != path.rend(); ++at)
    style = styles_.Compute(**at, style, viewport);
  return style;
}

// Draws the children of a clipPath or mask into a list of their own.
std::vector<PaintedArea> FullSvgWalk::DrawReferencedContent(const TiXmlElement& container,
                                                            const Placement& placement,
                                                            bool asClip) {
  std::vector<PaintedArea> outer;
  outer.swap(areas);
  // The content's own boxes are its own: nothing it draws is of the referring element's box.
  std::vector<PointD> outerBoxPoints;
  std::vector<std::size_t> outerBoxStarts;
  outerBoxPoints.swap(boxPoints_);
  outerBoxStarts.swap(boxStarts_);
  const bool outerMode = clipMode_;
  clipMode_ = asClip;
  const ComputedStyle style = StyleFromAncestors(container, placement.viewport);
  DrawChildren(container, style, placement);
  if (asClip) {
    const BoxMark mark(*this, style);
    ApplyClipPath(style, placement, 0);
  }
  clipMode_ = outerMode;
  outer.swap(areas);
  outerBoxPoints.swap(boxPoints_);
  outerBoxStarts.swap(boxStarts_);
  return outer;
}

// The clip is the union of its children's areas, each by its own clip-rule, in the user space
// of the element (or its bounding box), under the clipPath's own transform.
void FullSvgWalk::ApplyClipPath(const ComputedStyle& style, const Placement& placement,
                                std::size_t firstArea) {
  if (style.clipPath.empty() || style.clipPath == "none") return;
  const TiXmlElement* clipPath = index_.Find(style.clipPath);
  if (clipPath == nullptr || clipPath->ValueStr() != "clipPath") return;
  // A clip-path into a cycle is an invalid reference, which renderers draw as no clip.
  if (!EnterReference(*clipPath)) {
    contentCache_.NoteContextDependence();
    return;
  }
  Placement clipPlacement = placement;
  const char* units = clipPath->Attribute("clipPathUnits");
  if (units != nullptr && std::string(units) == "objectBoundingBox") {
    Affine unitToUser;
    if (!BoundingBox(placement.toRoot, unitToUser)) {
      LeaveReference();
      ClipAreasFrom(firstArea, {});
      return;
    }
    clipPlacement.toRoot = unitToUser.Then(placement.toRoot);
  }
  // The clipPath's transform is a property like any element's: its attribute, its style
  // attribute or a sheet sets it.
  const ComputedStyle clipStyle = StyleFromAncestors(*clipPath, placement.viewport);
  if (clipStyle.transformUnreadable) ++approximations[kUnreadableTransformPhrase];
  if (clipStyle.transformed)
    clipPlacement.toRoot =
        TransformAboutOrigin(*clipPath, clipStyle, clipPlacement).Then(clipPlacement.toRoot);
  const auto build = [&](ReferencedContent& content) {
    // Content drawn for its geometry alone is no clip to keep.
    if (geometryOnly_) contentCache_.NoteContextDependence();
    const std::vector<PaintedArea> drawn = DrawReferencedContent(*clipPath, clipPlacement, true);
    std::vector<const FixedOutline*> pieces;
    for (const PaintedArea& painted : drawn) pieces.push_back(&painted.area);
    if (UniteAll(pieces, content.area)) return;
    // One at a time, so that only the pieces the library fails on are left out.
    content.area.clear();
    for (const FixedOutline* piece : pieces)
      content.area = Combined(UniteAreas, content.area, *piece);
  };
  const auto clip =
      contentCache_.Get(*clipPath, clipPlacement.toRoot, clipPlacement.viewport,
                        WalkCounts{rejections, approximations, shapeElementsRead}, build);
  LeaveReference();
  ClipAreasFrom(firstArea, clip->area);
}

}  // namespace korvane
