#pragma once

namespace korvane {

class SvgLoader;

// Cuts from every shape the area that later shapes cover, so no two shapes share area.
// threadCount 0 uses every core the machine has; the result is the same for any count.
void RemoveHiddenAreas(SvgLoader& drawing, unsigned threadCount = 0);

}  // namespace korvane
