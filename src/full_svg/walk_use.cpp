// use elements: the referenced element drawn in the use's place.
#include <tinyxml.h>

#include "full_svg/full_svg_walk.h"
#include "full_svg/walk_support.h"

namespace korvane {

// The referenced element is drawn as a child of the use, inheriting the use's style, moved by
// x and y; a symbol or svg becomes a viewport the use's width and height size.
void FullSvgWalk::DrawUse(const TiXmlElement& element, const ComputedStyle& style,
                          const Placement& placement) {
  const char* reference = HrefOf(element);
  const TiXmlElement* target = reference != nullptr ? index_.Find(reference) : nullptr;
  if (target == nullptr) {
    ++rejections["use elements that refer to nothing"];
    return;
  }
  // In a clip, a use of anything but a shape or text clips to nothing, as renderers have it.
  if (clipMode_ && !IsClipShape(target->ValueStr())) return;
  if (circularUses_.count(&element) != 0) {
    ++rejections["use elements that refer to themselves"];
    return;
  }
  const ContextPaintScope context(*this, style);
  Placement moved = placement;
  moved.toRoot = Translation(LengthOr(element, "x", LengthAxis::kWidth, placement.viewport, 0),
                             LengthOr(element, "y", LengthAxis::kHeight, placement.viewport, 0))
                     .Then(placement.toRoot);
  const std::string& name = target->ValueStr();
  if (name == "symbol" || name == "svg") {
    const ComputedStyle targetStyle = styles_.Compute(*target, style, placement.viewport);
    const double opacity = clipMode_ ? 1 : targetStyle.opacity;
    if (targetStyle.displayed && opacity > 0) {
      Placement inside = moved;
      inside.viewport.fontSize = targetStyle.fontSize;
      const std::size_t first = areas.size();
      const BoxMark mark(*this, targetStyle);
      DrawViewport(*target, targetStyle, inside, &element);
      ApplyClipPath(targetStyle, inside, first);
      if (!clipMode_) ApplyMask(targetStyle, inside, first);
      if (opacity < 1) FlattenGroup(first, opacity);
    }
  } else {
    DrawElement(*target, style, moved);
  }
}

}  // namespace korvane
