// The main property of a finished mesh, checked from its definition: every point of the
// drawing shows exactly the shape that is painted last there, through exactly one triangle.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/shape.h"

namespace korvane::test {

struct CoverageResult {
  int samples = 0;  // points checked
  int skipped = 0;  // points too near an original edge, or on a triangle's edge
  int visible = 0;  // checked points that lie in some shape's visible area
  int failures = 0;
  std::string firstFailure;
};

// The winding number of the outline around the point: the sum over its contours, each
// closed by the implied edge from its last point back to its first.
int WindingNumber(const Outline& outline, PointD point);

enum class FillRule { kNonZero, kOdd };

// Samples points (fixed seed) over the drawing and checks each against the painter's-order
// visible areas of the original shapes, the outlines as they were stored before hidden-area
// removal. The visible area of shape i is where its outline winds non-zero and the outline
// of every later shape winds zero, a drawing's only shape included. A point in the visible
// area of shape i must lie in exactly one triangle, one of shape i's; a point in no visible
// area must lie in no triangle. FillRule::kOdd checks a lone outline as the tessellator alone
// fills it.
//
// Points within kEdgeMarginUnits fixed-point units (or a billionth of a percent of the
// drawing's extent, if larger) of any original edge are skipped: cut outlines move by up to
// one unit of the fixed-point grid, and the last shape cuts at its truncated coordinates.
// Points exactly on a triangle's edge are skipped too. A mesh whose corners were moved further
// (put on the numbers as written) gives the distance they may have moved as edgeMargin.
CoverageResult CheckCoverage(const std::vector<Shape>& original,
                             const std::vector<Shape>& triangulated, int sampleCount, unsigned seed,
                             FillRule rule = FillRule::kNonZero, double edgeMargin = 0);

constexpr double kEdgeMarginUnits = 8.0;

// For EXPECT_TRUE: fails with the first failing point and the counts.
::testing::AssertionResult CoversVisibleAreas(const std::vector<Shape>& original,
                                              const std::vector<Shape>& triangulated,
                                              int sampleCount = 20000, unsigned seed = 1,
                                              FillRule rule = FillRule::kNonZero,
                                              double edgeMargin = 0);

}  // namespace korvane::test
