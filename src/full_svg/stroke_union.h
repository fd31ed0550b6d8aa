// The union of a stroke's pieces, which are many, small and mostly touching only their
// neighbours along the path, computed so that its cost follows what overlaps.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// Unites the pieces (each counter-clockwise, in path order), which come in runs: run k
// holds the pieces from runEnds[k - 1] (0 for the first) up to runEnds[k]. Runs whose boxes
// share no point with any other are united on their own, so that a dashed line costs what
// its dashes cost one by one. False when the clipping library failed.
bool UniteStrokePieces(const FixedOutline& pieces, const std::vector<std::size_t>& runEnds,
                       FixedOutline& area);

}  // namespace korvane
