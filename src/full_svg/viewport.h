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

// The largest factor by which the map stretches a length: tolerances in root units become
// tolerances in the element's units through it.
double LargestStretch(const Affine& map);

// The inverse map; false when the map flattens the plane (no inverse).
bool InvertAffine(const Affine& map, Affine& inverse);

}  // namespace korvane
