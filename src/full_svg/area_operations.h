// Areas in the root's fixed-point space, combined as fill rules, clip paths and masks need.
#pragma once

#include "drawing/point_types.h"
#include "full_svg/style.h"

namespace korvane {

// Each operation writes its result to area (which may be one of its inputs) and returns
// true, or returns false with area emptied when the clipping library refused the input (a
// coordinate beyond its range) or failed while computing: then the area is unknown, which
// callers must not take for an empty one.

// The area the contours fill under the rule, as contours that neither cross nor overlap, so
// that the converter's nonzero rule fills exactly it.
[[nodiscard]] bool NormaliseArea(const FixedOutline& contours, FillRule rule, FixedOutline& area);

// The area inside both (each already normalised).
[[nodiscard]] bool IntersectAreas(const FixedOutline& first, const FixedOutline& second,
                                  FixedOutline& area);

// The area inside either (each already normalised).
[[nodiscard]] bool UniteAreas(const FixedOutline& first, const FixedOutline& second,
                              FixedOutline& area);

// The area inside first and outside second (each already normalised).
[[nodiscard]] bool SubtractAreas(const FixedOutline& first, const FixedOutline& second,
                                 FixedOutline& area);

}  // namespace korvane
