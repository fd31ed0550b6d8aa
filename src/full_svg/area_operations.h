// Areas in the root's fixed-point space, combined as fill rules, clip paths and masks need.
#pragma once

#include "drawing/point_types.h"
#include "full_svg/style.h"

namespace korvane {

// The area the contours fill under the rule, as contours that neither cross nor overlap, so
// that the converter's nonzero rule fills exactly it.
FixedOutline NormaliseArea(const FixedOutline& contours, FillRule rule);

// The area inside both (each already normalised).
FixedOutline IntersectAreas(const FixedOutline& first, const FixedOutline& second);

// The area inside either (each already normalised).
FixedOutline UniteAreas(const FixedOutline& first, const FixedOutline& second);

}  // namespace korvane
