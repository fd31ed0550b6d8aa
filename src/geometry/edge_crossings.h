// The clipping library sweeps a horizontal line up through the plane and stops at every
// vertex's height; between two stops (a scanbeam) it lists every crossing of two edges at
// once, about 56 bytes each, before it handles any of them. A path of N right triangles on one
// base line, alternately turned, has N²/4 crossings of slanted sides alone, all between its two
// rows of corners, so in one scanbeam: 8,000 triangles held 16 M crossings, 0.9 GB, and 16,000
// would hold 3.5 GB. What the library lists is counted here first, cheaply, so that a scanbeam
// holding too many can be cut into thinner ones and an operation with far too many refused before
// it starts.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/fixed_box.h"
#include "geometry/outline_refs.h"

namespace korvane {

// More crossings than this in one scanbeam (some 15 MB of the library's list, on each thread)
// and it is cut into thinner ones.
constexpr std::uint64_t kMaxCrossingsInAScanbeam = std::uint64_t{1} << 18;

struct CrossingSurvey {
  // The crossings of edges the library will meet, or a bound on them that is within `enough`;
  // past `enough` the count stops. Edges that only touch are not counted.
  std::uint64_t crossings = 0;
  // Heights, ascending, at which to stop the sweep as well, so that no scanbeam holds more
  // than kMaxCrossingsInAScanbeam crossings (unless they lie within one unit of height).
  std::vector<std::int64_t> extraStops;
};

// Counts the crossings of the polygons' edges as the library will sweep them: up to `enough`
// exactly or bounded from above, past it exactly (so that nothing within the bound is refused).
// Operations of a real drawing settle on a bound from a grid of cells, in a pass over their
// points; the others are cut into bands along y until a band's bound is small, and the
// scanbeams of small bands that are not are counted one after another.
// With kCountOnly, no stops are looked for.
enum class SweepStops { kFind, kCountOnly };
CrossingSurvey SurveyCrossings(OutlineRefs subjects, OutlineRefs clips, std::uint64_t enough,
                               SweepStops stops = SweepStops::kFind);

// A contour and the same contour reversed, through the heights, beside the box that holds the
// polygons: a side given both has winding and parity as before everywhere, so every fill rule
// fills what it did, while the library stops its sweep at each of the heights.
void AddSweepStops(const std::vector<std::int64_t>& heights, const FixedBox& box,
                   FixedOutline& pair);

}  // namespace korvane
