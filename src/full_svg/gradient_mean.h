// One colour for a gradient: LDraw has no gradients, so the reader draws the colour the
// gradient shows on average.
#pragma once

#include <vector>

#include "full_svg/style.h"

namespace korvane {

struct GradientStop {
  double offset = 0;  // 0..1, never below the offset of the stop before
  Rgb colour;
  double opacity = 1;
};

// The mean over the gradient vector from 0 to 1 of the colour the stops interpolate (the
// first and last stops padding the ends), weighted by opacity so that transparent stretches
// add no colour; alpha is the mean opacity. No stops, or only transparent ones, paint
// nothing. Approximated unless every stop has the same colour and opacity.
Paint MeanGradientPaint(const std::vector<GradientStop>& stops);

}  // namespace korvane
