// A pattern's tile: its attributes gathered along the href chain, and where they put the tile
// and its content for one painted element, whose bounding box objectBoundingBox units refer to.
#pragma once

#include <string>

#include "full_svg/affine.h"
#include "full_svg/style.h"
#include "full_svg/svg_values.h"
#include "full_svg/user_box.h"
#include "full_svg/viewport.h"

class TiXmlElement;

namespace korvane {

class ElementIndex;

// Each attribute from the first pattern of the chain that has it; the content from the first
// that has children. Texts are kept as written: their meaning depends on the units and the box.
struct PatternAttributes {
  const TiXmlElement* content = nullptr;  // the pattern whose children make the tile
  bool unitsInBox = true;                 // patternUnits, objectBoundingBox by default
  bool contentInBox = false;              // patternContentUnits, userSpaceOnUse by default
  std::string x, y, width, height;        // empty: not given anywhere in the chain
  Affine transform;                       // patternTransform
  bool hasViewBox = false;
  ViewBox viewBox;
  AspectRatio aspectRatio;
};

PatternAttributes ReadPatternAttributes(const TiXmlElement& pattern, const ElementIndex& index);

struct PatternGeometry {
  ViewportRect tile;             // the tile at index (0, 0), in pattern space
  Affine contentToPattern;       // the content of that tile into pattern space
  Affine patternToUser;          // patternTransform
  ViewportSize contentViewport;  // what percentages in the content refer to
};

// False when the pattern paints nothing: a tile of no size, a viewBox of no size, or units
// of a box the geometry does not have (no width or no height).
bool PlacePattern(const PatternAttributes& attributes, const UserBox& box,
                  const ViewportSize& viewport, PatternGeometry& geometry);

}  // namespace korvane
