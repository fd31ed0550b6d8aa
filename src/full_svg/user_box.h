// The box of an element's geometry in its user space, which objectBoundingBox units of
// gradients and patterns refer to.
#pragma once

#include "full_svg/subpath.h"

namespace korvane {

struct UserBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Of every point of the flattened geometry; inverted (min above max) when it has none.
UserBox GeometryBox(const SubpathList& geometry);

}  // namespace korvane
