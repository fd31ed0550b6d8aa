// Single contours of the kinds a drawing's fills are made of, for tests that hold a shortcut
// against the clipping library's own answer.
#pragma once

#include <random>

#include "drawing/point_types.h"

namespace korvane::test {

// Rects, small polygons on a coarse grid (many level edges and near-collinear turns), convex
// hulls at every scale the converter uses and beyond, and slivers thinner than one unit, each
// started anywhere and run either way; now and then a star, which turns round twice.
FixedContour RandomContour(std::mt19937_64& engine);

}  // namespace korvane::test
