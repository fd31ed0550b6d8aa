#pragma once

namespace korvane {

class SvgLoader;

// Cuts from every shape the area that later shapes cover, so no two shapes share area.
void RemoveHiddenAreas(SvgLoader& drawing);

}  // namespace korvane
