#include "full_svg/stroke_outline.h"

namespace korvane {

// A first stand-in until the stroke outliner lands: strokes paint nothing.
StrokeResult OutlineStroke(const SubpathList&, const StrokeStyle&, const Affine&, double,
                           FixedOutline& area) {
  area.clear();
  return StrokeResult::kPainted;
}

}  // namespace korvane
