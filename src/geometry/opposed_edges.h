// Edges that lie over each other on one line and run both ways there (thousands of triangles
// on one base line, alternately turned, each shifted a little) cost the clipping library far
// more than their number: every pair it finds collinear becomes a join of output rings, and
// each join that splits a ring tests the two halves for containment point by point. 2,000
// such triangles took 6 s, 4,000 a minute, whichever way the library swept them. Yet on each
// stretch of such a line the edges only add up to a small winding, most often none: handing
// the library that sum instead of the edges leaves it nothing to join.
#pragma once

#include "drawing/point_types.h"
#include "geometry/outline_refs.h"

namespace korvane {

// Sets `merged` to contours that wind around every point exactly as the outlines together
// do, with no two edges on one line overlapping while running opposite ways: each stretch of
// such a line keeps what its edges add up to, as that many edges the one way. Every other
// edge is kept; contours without an edge on such a line are kept whole and first, in their
// order. Every point of `merged` is a point of the outlines, so it is as exact as they are,
// and any fill rule fills the same area with it. False, with `merged` untouched, when no line
// holds edges overlapping both ways.
bool MergeOpposedEdges(OutlineRefs outlines, FixedOutline& merged);

}  // namespace korvane
