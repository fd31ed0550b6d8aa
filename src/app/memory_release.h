// Memory a run is done with, handed back before the stage that holds the most.
#pragma once

namespace korvane {

// Hands the allocator's wholly free pages back to the system. Freed blocks stay with the
// arena of the thread that freed them, scattered between blocks still in use, and a later
// stage's requests of other sizes or on other threads take fresh pages instead: without this
// the next stage's memory comes on top of what was freed.
void ReturnFreePages();

}  // namespace korvane
