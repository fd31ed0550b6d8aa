// Memory a run is done with, handed back before the stage that holds the most.
#pragma once

#include <vector>

#include "drawing/shape.h"

namespace korvane {

// Frees every shape's outline and piece starts, each thread those of its own range: a large
// drawing's are many small blocks. Nothing after the triangulation and the placing reads an
// outline (an empty mesh is explained from the document), and the mesh's cleaning, which
// holds the most, can use their room. threadCount 0: every core.
void ReleaseOutlines(std::vector<Shape>& shapes, unsigned threadCount);

// Hands the allocator's wholly free pages back to the system. Freed blocks stay with the
// arena of the thread that freed them, scattered between blocks still in use, and a later
// stage's requests of other sizes or on other threads take fresh pages instead: without this
// the next stage's memory comes on top of what was freed.
void ReturnFreePages();

}  // namespace korvane
