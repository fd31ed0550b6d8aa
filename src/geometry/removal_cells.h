// The clipping library sweeps a line across everything it is given and at every vertex walks
// the edges that line crosses, so one operation on a long wiggly outline costs about its
// points times the edges on one line: minutes for a wavy circle of 50,000 points. A drawing
// that holds such an outline is cut into cells, and every shape into its part in each cell;
// the parts are then cut against each other cell by cell, where every operation is small.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// Outlines up to this many points go to the library whole, as they always have: cells change
// nothing for a drawing without a longer one.
constexpr std::size_t kLongOutlineVertices = 4096;
// A cell is split until its parts have at most this many points in all, or it holds the part
// of one shape only.
constexpr std::size_t kCellVertices = 256;

// True when an outline is long enough for its drawing to be cut into cells.
bool IsLongOutline(const FixedOutline& outline);
bool IsLongOutline(const Outline& outline);

// The parts of the shapes in one cell, in painter's order.
struct RemovalCell {
  std::vector<std::size_t> owners;  // ascending
  std::vector<FixedOutline> parts;
};

// Halves the plane along grid lines, again and again, through the middle of the outlines'
// points, counting the points where edges cross the cells' sides. Every outline is cut by the
// same lines, exactly, so the parts in one cell are cut against each other as the whole
// outlines would be, and parts in different cells share no area. Each part keeps the winding
// of every point, so it fills its cell as its outline does. Cells come in a fixed order, the
// same on any number of threads.
std::vector<RemovalCell> CutIntoRemovalCells(std::vector<FixedOutline> outlines,
                                             unsigned threadCount);

}  // namespace korvane
