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
};

using SubpathList = std::vector<Subpath>;

}  // namespace korvane
