// A linear or radial gradient element as the document gives it, with what it takes from the
// gradients it names by href, ready to be placed over each element it paints.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "full_svg/affine.h"
#include "full_svg/gradient_bands.h"
#include "full_svg/gradient_mean.h"

namespace korvane {

struct GradientServer {
  bool radial = false;
  // gradientUnits="userSpaceOnUse": coordinates in the painted element's user space, its
  // viewport the base of percentages; otherwise fractions of the element's bounding box.
  bool userSpaceUnits = false;
  Affine transform;                  // gradientTransform
  bool transformUnreadable = false;  // one written that is no transform list: none is applied
  SpreadMethod spread = SpreadMethod::kPad;
  std::vector<GradientStop> stops;  // never empty
  // The coordinates as written, read for each element painted since their base is its box or
  // its viewport: x1 y1 x2 y2 of a linear gradient, cx cy r fx fy fr of a radial one (fx and
  // fy empty where they take cx and cy).
  std::array<std::string, 6> coordinates;
};

}  // namespace korvane
