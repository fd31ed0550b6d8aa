// An outline made smaller for one cut inside a box: what lies outside the box cannot change
// the result of cutting it by an area inside the box, yet the clipping library sweeps all of
// it. A long band cut by a small piece keeps a handful of its points.
#pragma once

#include <cstddef>

#include "drawing/point_types.h"
#include "geometry/fixed_box.h"

namespace korvane {

// Sets reduced to the outline less each run of consecutive vertices that all lie beyond one
// side of the box, but for the run's first and last: the path the run leaves out and the edge
// that replaces it lie beyond that side together, so every point of the box has the same
// winding number in both outlines. Exact, with no new vertex, so the reduced outline lies in
// the outline's own box; a contour wholly beyond one side goes. Of two areas, each reduced to
// a box that holds their common part, the common part is the same.
void ReduceToBox(const FixedOutline& outline, const FixedBox& box, FixedOutline& reduced);

// The number of points ReduceToBox would keep.
std::size_t ReducedPointCount(const FixedOutline& outline, const FixedBox& box);

}  // namespace korvane
