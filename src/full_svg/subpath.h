// Geometry of one element after its curves are flattened, before it becomes an area.
#pragma once

#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// One sub-path as straight edges. An open sub-path is filled as if closed by a straight edge,
// but stroked without that edge.
struct Subpath {
  std::vector<PointD> points;
  bool closed = false;
  // The curve's own tangent at a point where a curve arrives or leaves (of any length); zero
  // where a straight edge does. Both empty for a sub-path without curves, else one a point.
  // Joins between curves turn by these, not by the last edges that stand for the curves.
  std::vector<PointD> tangentsIn{}, tangentsOut{};
};

using SubpathList = std::vector<Subpath>;

}  // namespace korvane
