// Inkscape's flowed text (flowRoot): the paragraphs of flowPara elements broken into lines
// that fit the width of the flowRegion's rectangle, one line under the other from its top,
// as long as they fit its height.
#pragma once

#include "full_svg/style.h"
#include "full_svg/text_content.h"
#include "full_svg/text_fonts.h"

class TiXmlElement;

namespace korvane {

struct FlowRegion {
  double x = 0, y = 0, width = 0, height = 0;
};

// The rectangle of the flowRegion, in the flowRoot's user space; false when it has none that
// can be read (a region of other shapes is not flowed into).
bool ReadFlowRegion(const TiXmlElement& flowRoot, const ViewportSize& viewport, FlowRegion& region);

// Gives the first character of every line its position: lines broken at spaces (inside a
// word only where the word alone is wider than the region), anchored as text-anchor asks;
// the space a line breaks at and the lines past the region's bottom take no room and draw
// nothing.
void FlowIntoRegion(const FlowRegion& region, FontLibrary& fonts, CollectedText& text);

}  // namespace korvane
