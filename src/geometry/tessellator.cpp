// Placeholder until triangulation lands: keeps the library linkable.
#include "drawing/svg_loader.h"

namespace korvane {

bool SvgLoader::TessellateAll() { return true; }

}  // namespace korvane
