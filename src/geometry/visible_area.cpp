/*
 * Subtracts the covering outlines from one subject in a single clipping call.
 */
#include "geometry/visible_area.h"

#include "geometry/clipping.h"

namespace korvane {

bool CutAwayCoveredArea(const FixedOutline& subject, const std::vector<const FixedOutline*>& clips,
                        FixedOutline& visible) {
  // Nonzero filling sums windings, so overlapping clips wound +1 and -1 would cancel to 0 and cut
  // nothing there.
  const ClipOperation difference{ClipperLib::ctDifference, ClipperLib::pftNonZero,
                                 ClipperLib::pftNonZero, true};
  return Clip(difference, {&subject}, clips, visible);
}

}  // namespace korvane
