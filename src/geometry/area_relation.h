// How two areas lie to each other where that shows without cutting one by the other: most
// pairs whose boxes overlap share nothing (a small piece in the hole of a ring's box) or one
// holds the other whole (a small piece inside a large band), and the clipping library would
// sweep both outlines to say so.
#pragma once

#include "drawing/point_types.h"
#include "geometry/fixed_box.h"

namespace korvane {

enum class AreaRelation {
  kApart,         // no area in common
  kFirstInside,   // the first lies wholly inside the second
  kSecondInside,  // the second lies wholly inside the first
  kUnknown,       // their boundaries may cross: only a cut tells
};

// Both outlines in nonzero form with no contour crossing another (as the library gives them),
// each with a box that holds it. Decided exactly on the fixed-point grid: when no edge of one
// meets the other's box, that box lies wholly inside or wholly outside the first, and one
// vertex of the other tells which. kUnknown also for coordinates too large for the exact test.
AreaRelation RelateAreas(const FixedOutline& first, const FixedBox& firstBox,
                         const FixedOutline& second, const FixedBox& secondBox);

}  // namespace korvane
