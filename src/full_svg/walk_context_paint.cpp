// context-fill and context-stroke: a marker's content painted like the element it marks, a
// use's content like the use, whichever of them is nearest.
#include "full_svg/full_svg_walk.h"

namespace korvane {

FullSvgWalk::ContextPaintScope::ContextPaintScope(FullSvgWalk& walk, const ComputedStyle& style)
    : walk_(walk), outer_(walk.paintContext_) {
  walk.paintContext_ = PaintContext{walk.InContext(style.fill), walk.InContext(style.stroke)};
}

FullSvgWalk::ContextPaintScope::ContextPaintScope(FullSvgWalk& walk)
    : walk_(walk), outer_(walk.paintContext_) {
  walk.paintContext_ = PaintContext{};
}

FullSvgWalk::ContextPaintScope::~ContextPaintScope() {
  walk_.paintContext_ = outer_;
}

Paint FullSvgWalk::InContext(const Paint& paint) const {
  switch (paint.context) {
    case ContextPaint::kFill:
      return paintContext_.fill;
    case ContextPaint::kStroke:
      return paintContext_.stroke;
    case ContextPaint::kNone:
      break;
  }
  return paint;
}

const ComputedStyle& FullSvgWalk::WithContextPaints(const ComputedStyle& style,
                                                    ComputedStyle& resolved) const {
  if (style.fill.context == ContextPaint::kNone && style.stroke.context == ContextPaint::kNone)
    return style;
  resolved = style;
  resolved.fill = InContext(style.fill);
  resolved.stroke = InContext(style.stroke);
  return resolved;
}

}  // namespace korvane
