// Lengths and areas of outlines, for tests that allow results to differ by a strip along the edges.
#pragma once

#include "drawing/point_types.h"

namespace korvane::test {

// The length of every edge of every contour, the closing ones included, in grid units.
double Perimeter(const FixedOutline& outline);

// The area the contours enclose, holes wound against their outer contour, in drawing units.
double EnclosedArea(const Outline& outline);

// The area the rule fills, in square grid units.
double FilledArea(const FixedOutline& outline, ClipperLib::PolyFillType rule);

}  // namespace korvane::test
