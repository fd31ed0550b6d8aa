#include "geometry/nonzero_area.h"

namespace korvane {

bool NormaliseNonZero(const FixedOutline& outline, FixedOutline& normalised) {
  normalised.clear();
  try {
    ClipperLib::Clipper clipper;
    // With no polygon to work on the library reports a failure; the area is simply empty.
    if (!clipper.AddPaths(outline, ClipperLib::ptSubject, true)) return true;
    if (clipper.Execute(ClipperLib::ctUnion, normalised, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero))
      return true;
  } catch (const ClipperLib::clipperException&) {
  }
  normalised.clear();
  return false;
}

bool NonZeroAreaExceedsOddArea(const FixedOutline& outline) {
  // Every point of the odd area has an odd, hence non-zero, winding, so the odd area lies
  // inside the nonzero one; the two differ exactly when the difference is not empty.
  FixedOutline difference;
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(outline, ClipperLib::ptSubject, true);
    clipper.AddPaths(outline, ClipperLib::ptClip, true);
    if (!clipper.Execute(ClipperLib::ctDifference, difference, ClipperLib::pftNonZero,
                         ClipperLib::pftEvenOdd))
      return false;
  } catch (const ClipperLib::clipperException&) {
    return false;
  }
  return !difference.empty();
}

}  // namespace korvane
