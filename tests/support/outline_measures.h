// Lengths of outlines, for tests that allow results to differ by a strip along the edges.
#pragma once

#include "drawing/point_types.h"

namespace korvane::test {

// The length of every edge of every contour, the closing ones included, in grid units.
double Perimeter(const FixedOutline& outline);

}  // namespace korvane::test
