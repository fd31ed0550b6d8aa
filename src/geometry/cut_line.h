// The straight line every cut of an outline is made along, in the tessellation's pieces and
// in hidden-area removal's cells alike, and where an edge crossing it gets its new vertex.
#pragma once

#include <cstdint>

#include "drawing/point_types.h"

namespace korvane {

// Products of a coordinate and a normal's part need more than 64 bits.
using WideAlong = __int128;

// The points p with Along(p) <= offset lie on the low side of the line, the others on the high
// side. The normal is (1, 0) or (0, 1) for cuts along the grid's lines.
struct CutLine {
  std::int64_t normalX = 1, normalY = 0;
  WideAlong offset = 0;
  // Crossing points go to grid points of the line itself, which a normal of small coprime
  // parts has every few units, so that outlines cut apart by the same line share them;
  // otherwise each coordinate is rounded on its own.
  bool onGridPoints = false;

  WideAlong Along(const FixedPoint& p) const {
    return static_cast<WideAlong>(normalX) * p.X + static_cast<WideAlong>(normalY) * p.Y;
  }
  // Where a point lies along the line, to order the points where edges cross it.
  WideAlong Tangent(const FixedPoint& p) const {
    return static_cast<WideAlong>(normalX) * p.Y - static_cast<WideAlong>(normalY) * p.X;
  }
  bool High(const FixedPoint& p) const { return Along(p) > offset; }
};

// Where the edge from low (on the low side) to high meets the line, rounded to the grid.
// Computed from the two ends in that order, so the edge gives the same point whichever way
// its contour runs, and on the grid's lines exactly on the line.
FixedPoint CrossingPoint(const CutLine& line, const FixedPoint& low, const FixedPoint& high);

}  // namespace korvane
