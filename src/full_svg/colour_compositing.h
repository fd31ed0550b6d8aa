// Colours with their alpha, composited as renderers composite by default: straight alpha, in
// sRGB, one layer over another.
#pragma once

#include "full_svg/style.h"

namespace korvane {

// Channels from 0 to 255, not multiplied by the alpha (0: nothing at all, 1: opaque). Kept in
// doubles between layers, so that a pile of translucent layers rounds once, at the end.
struct StraightColour {
  double red = 0, green = 0, blue = 0;
  double alpha = 0;
};

// What shows where nothing is painted.
constexpr StraightColour kNothing{};

StraightColour WithAlpha(const Rgb& colour, double alpha);

// source over destination: alpha a = as + ad(1 - as), colour (as cs + ad cd (1 - as)) / a.
// Over an opaque destination that is c = as cs + (1 - as) cd.
StraightColour CompositeOver(const StraightColour& source, const StraightColour& destination);

// The nearest 8-bit colour, alpha left aside.
Rgb RoundedColour(const StraightColour& colour);

}  // namespace korvane
