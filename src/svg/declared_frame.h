// The frame a drawing declares on its root element, in its own user units.
#pragma once

#include <tinyxml.h>

#include "drawing/mesh_placement.h"

namespace korvane {

// The root's viewBox, else 0,0 and its width and height (both given, in absolute units, above
// zero). False when it declares neither: a width in percent is of a window no file knows.
bool ReadDeclaredFrame(const TiXmlElement& svg, DrawingFrame& frame);

}  // namespace korvane
