// The part of one shape that the shapes above it leave visible.
#pragma once

#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// Sets visible to the subject's nonzero area minus every clip outline's area. The clip
// outlines must be in the form NormaliseNonZero gives, so that their union is cut. False,
// with visible empty, when the library refuses a polygon; ClippingFailure when it fails.
bool CutAwayCoveredArea(const FixedOutline& subject, const std::vector<const FixedOutline*>& clips,
                        FixedOutline& visible);

}  // namespace korvane
