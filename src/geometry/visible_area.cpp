#include "geometry/visible_area.h"

#include "geometry/clipping_failure.h"
#include "geometry/sweep_axes.h"

namespace korvane {

bool CutAwayCoveredArea(const FixedOutline& subject, const std::vector<const FixedOutline*>& clips,
                        FixedOutline& visible) {
  visible.clear();
  std::vector<const FixedOutline*> input = {&subject};
  input.insert(input.end(), clips.begin(), clips.end());
  std::vector<FixedOutline> swapped;
  const bool acrossAxes = PrepareSweep(input, swapped);
  try {
    ClipperLib::Clipper clipper;
    // With no subject polygon the library reports a failure; nothing is visible either way.
    if (!clipper.AddPaths(*input[0], ClipperLib::ptSubject, true)) return true;
    for (std::size_t k = 1; k < input.size(); ++k)
      clipper.AddPaths(*input[k], ClipperLib::ptClip, true);
    ExecuteClipping(clipper, ClipperLib::ctDifference, visible, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    if (acrossAxes) SwapAxes(visible);
    return true;
  } catch (const ClipperLib::clipperException&) {
    // Raised while adding a coordinate beyond the library's range; counts as a failed cut.
  }
  visible.clear();
  return false;
}

}  // namespace korvane
