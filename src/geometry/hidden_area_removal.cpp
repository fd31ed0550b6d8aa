// Placeholder until hidden-area removal lands: keeps the library linkable.
#include "geometry/hidden_area_removal.h"

#include "drawing/svg_loader.h"

namespace korvane {

void RemoveHiddenAreas(SvgLoader&) {}

}  // namespace korvane
