// Viewports: how a viewBox and preserveAspectRatio place user space inside a rectangle.
#pragma once

#include "full_svg/affine.h"
#include "full_svg/svg_values.h"

namespace korvane {

struct ViewportRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// The map from the viewBox's coordinates to the viewport's, as SVG fits them: scaled alike on
// both axes to fit inside (meet) or to cover (slice) and aligned, or stretched for "none".
Affine ViewBoxTransform(const ViewBox& box, const AspectRatio& ratio, const ViewportRect& viewport);

}  // namespace korvane
