// The clipping library sweeps a line along y across its polygons and, at every vertex it
// meets, walks every edge that the line crosses: its time is about the number of vertices
// times the number of edges one horizontal line crosses. Teeth along x (a comb, a zigzag
// along one side of a rect) are all crossed by every horizontal line, and each vertical line
// crosses only a few of them: such polygons go to the library with x and y swapped.
#pragma once

#include <vector>

#include "drawing/point_types.h"

namespace korvane {

// True when the outlines, taken together, are much cheaper to sweep with x and y swapped.
// Ordinary outlines, which a horizontal line crosses a few times, are never swapped.
bool SweepsCheaperAcross(const std::vector<const FixedOutline*>& outlines);

// Swaps x and y of every point and reverses every contour. Both are exact and undo
// themselves; the reversal keeps the way each contour turns, which swapping alone mirrors,
// so outer boundaries and holes keep the turning the library gave them.
void SwapAxes(FixedOutline& outline);

// Points the outlines at swapped copies, kept in copies, when SweepsCheaperAcross; true then,
// and the library's result must go through SwapAxes to come back.
bool PrepareSweep(std::vector<const FixedOutline*>& outlines, std::vector<FixedOutline>& copies);

}  // namespace korvane
