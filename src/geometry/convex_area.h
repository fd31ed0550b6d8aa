// Containment in a convex area, decided exactly on the fixed-point grid. A convex set holds
// the convex hull of any points inside it, so an outline whose vertices all lie in a convex
// area lies in it whole, under any fill rule.
#pragma once

#include "drawing/point_types.h"

namespace korvane {

// True when the area is one contour of at least three points whose turns all go the same
// way: for a boundary that does not cross itself, as the library's results never do, that
// makes it convex. False also for coordinates too large for the exact test.
bool IsConvexArea(const FixedOutline& area);

// True when every vertex of the outline lies inside or on the convex contour.
bool HoldsAllVertices(const FixedContour& convex, const FixedOutline& outline);

// The clipping library's nonzero area of a single contour that is plainly convex, made
// without the library and the same point for point: the contour turned the way the library
// gives outer boundaries, ending at its lowest-y vertex (of two, the one with larger x). False,
// with nothing written, unless every turn goes the same way round once, no vertex comes within
// one unit (horizontally) of the other side, whose edges the library places only to the
// nearest unit, the library's floating-point area cannot mistake the turning, and every
// coordinate is well inside the range where all of that is exact.
bool ConvexContourArea(const FixedContour& contour, FixedOutline& area);

}  // namespace korvane
