// The clipping library sweeps a line along y across its polygons and, at every vertex it
// meets, walks every edge that the line crosses: its time is about the number of vertices
// times the number of edges one horizontal line crosses. Teeth along x (a comb, a zigzag
// along one side of a rect) are all crossed by every horizontal line, and each vertical line
// crosses only a few of them: such polygons go to the library with x and y swapped.
#pragma once

#include "drawing/point_types.h"
#include "geometry/outline_refs.h"

namespace korvane {

// True when the outlines of both lists, taken together, are much cheaper to sweep with x and
// y swapped. Ordinary outlines, which a horizontal line crosses a few times, are never swapped.
bool SweepsCheaperAcross(OutlineRefs outlines, OutlineRefs more = {});

// Swaps x and y of every point and reverses every contour. Both are exact and undo
// themselves; the reversal keeps the way each contour turns, which swapping alone mirrors,
// so outer boundaries and holes keep the turning the library gave them.
void SwapAxes(FixedOutline& outline);

}  // namespace korvane
