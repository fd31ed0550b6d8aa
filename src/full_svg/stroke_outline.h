// The area a stroke paints, as filled outlines: what strokes become in the mesh.
#pragma once

#include <vector>

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/style.h"
#include "full_svg/subpath.h"

namespace korvane {

struct StrokeStyle {
  double width = 1;  // in the element's user units
  LineJoin join = LineJoin::kMiter;
  LineCap cap = LineCap::kButt;
  double miterLimit = 4;
  std::vector<double> dashArray;  // empty: solid; an even count of lengths
  double dashOffset = 0;
};

enum class StrokeResult {
  kPainted,  // area holds the stroke's area (possibly empty)
  // area holds the stroke drawn solid: its dash pattern would cut more than kMaxDashes
  // dashes (stroke_runs.h). Painted, but not as drawn: the reader counts it.
  kDashesDrawnSolid,
  kOutOfRange,  // a coordinate has no fixed-point form in the root's space
  // The stroke is so much wider than the detail of its path (stroke_outline.cpp) that its
  // outline would cost time without end: nothing painted, counted by the reader.
  kTooWide,
  kFailed,  // the clipping library failed to unite the stroke's pieces
};

// The area the stroke of the sub-paths (in the element's user units) paints, mapped by
// toRoot into the root's user space and given in fixed point there, as one area whose
// contours neither cross nor overlap (so the nonzero and the odd rule fill the same).
// tolerance is the largest distance, in root units, between a round join or cap and the
// straight edges that replace it. A scaled or skewed transform scales or skews the stroke.
// A sub-path of one point draws nothing (a lone moveto); one of several equal points, or a
// closed one of one point, is a zero-length sub-path: a dot for round and square caps.
// Area is empty unless the result is kPainted or kDashesDrawnSolid.
StrokeResult OutlineStroke(const SubpathList& subpaths, const StrokeStyle& style,
                           const Affine& toRoot, double tolerance, FixedOutline& area);

}  // namespace korvane
