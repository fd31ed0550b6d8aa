#include "geometry/visible_area.h"

namespace korvane {

bool CutAwayCoveredArea(const FixedOutline& subject, const std::vector<const FixedOutline*>& clips,
                        FixedOutline& visible) {
  visible.clear();
  try {
    ClipperLib::Clipper clipper;
    // With no subject polygon the library reports a failure; nothing is visible either way.
    if (!clipper.AddPaths(subject, ClipperLib::ptSubject, true)) return true;
    for (const FixedOutline* clip : clips) clipper.AddPaths(*clip, ClipperLib::ptClip, true);
    if (clipper.Execute(ClipperLib::ctDifference, visible, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero))
      return true;
  } catch (const ClipperLib::clipperException&) {
    // Raised while adding a coordinate beyond the library's range; counts as a failed cut.
  }
  visible.clear();
  return false;
}

}  // namespace korvane
