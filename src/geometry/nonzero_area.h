// A shape's area by the nonzero rule, in the form in which areas of several shapes can be
// handed to the clipping library together.
#pragma once

#include "drawing/point_types.h"

namespace korvane {

// The library's own nonzero simplification of one outline: non-crossing boundaries, outer
// ones turning one way and holes the other, so the winding is 1 inside the area and 0
// outside whichever way the source contours ran. Adding several such outlines as clip
// polygons then cuts their union; the raw outlines would have their windings summed, and
// two overlapping shapes of opposite turning would cancel. False, with the result empty, when
// the library refuses the outline (a coordinate beyond its range); ClippingFailure when it
// fails on it.
bool NormaliseNonZero(const FixedOutline& outline, FixedOutline& normalised);

// True when the outline covers more by the nonzero rule than by the odd rule: a
// self-crossing contour, or nested contours that run the same way. False also when the
// library refuses the outline; ClippingFailure when it fails on it.
bool NonZeroAreaExceedsOddArea(const FixedOutline& outline);

}  // namespace korvane
