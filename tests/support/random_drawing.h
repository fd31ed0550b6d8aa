// Random drawings for property tests: many overlapping shapes of every kind the readers
// make, built through AddShape as the readers build them. The same seed gives the same
// drawing on every platform.
#pragma once

#include "drawing/svg_loader.h"

namespace korvane::test {

struct RandomDrawingOptions {
  int shapeCount = 300;
  double size = 100.0;  // shape centres lie in [0, size] on both axes
};

// Appends the shapes: rectangles, convex and non-convex polygons, 16-gon circles,
// self-crossing stars, rings whose hole runs either way, and pairs of overlapping contours
// in one outline; each turning either way, each with its own fill colour.
void AddRandomShapes(SvgLoader& drawing, const RandomDrawingOptions& options, unsigned seed);

}  // namespace korvane::test
