// Where to cut: the one rule by which long outlines are cut into pieces for the tessellator
// and a drawing into cells for hidden-area removal. A cut runs through the median of the
// points, along x, along y or along the way most edges run, whichever leaves the larger side
// smallest with the points the cut adds; it is made only when that side shrinks enough.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/point_types.h"
#include "geometry/cut_line.h"
#include "geometry/outline_refs.h"

namespace korvane {

// The direction most edges of outlines run in, weighted by their length squared: the teeth of
// a comb, the spokes of a wavy circle's rim.
struct EdgeMoments {
  double xx = 0, yy = 0, xy = 0;

  void Add(const FixedOutline& outline);
  // An angle in radians from the x axis.
  double MainDirection() const;
};

// The normals a cut along the main direction may have: any, to a millionth of a radian, when
// one outline is cut on its own; or small coprime parts, within a few degrees, when many are
// cut by the same line and must share its crossing points (see CutLine::onGridPoints).
enum class CutNormals { kAnyDirection, kThroughGridPoints };

struct CutPlan {
  CutLine line;
  std::size_t cost = 0;  // points on the larger side and the crossings it gains
  std::size_t crossings = 0;
};

// The cheapest cut of the outlines, which hold `points` points in all. `along` is scratch room.
CutPlan ChooseCut(OutlineRefs outlines, std::size_t points, CutNormals normals,
                  std::vector<WideAlong>& along);

// True when the cut is worth making: its larger side keeps at most 7/8 of the points, so every
// chain of cuts ends after a few dozen levels, and the points it adds to both sides fit in
// what cuts may still add (`addedBudget`).
bool WorthCutting(const CutPlan& plan, std::size_t points, std::size_t addedBudget);

}  // namespace korvane
