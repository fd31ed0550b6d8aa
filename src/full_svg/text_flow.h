// Flowed text: Inkscape's flowRoot (the paragraphs of flowPara elements) and SVG 2 text with
// shape-inside or inline-size, broken into lines that fit the width of a rectangle, one line
// under the other from its top, as long as they fit its height.
#pragma once

#include <optional>

#include "full_svg/line_breaking.h"
#include "full_svg/style.h"
#include "full_svg/text_content.h"
#include "full_svg/text_flow_area.h"
#include "full_svg/text_fonts.h"
#include "full_svg/text_justification.h"

class TiXmlElement;

namespace korvane {

class ElementIndex;

struct FlowRegion {
  double x = 0, y = 0, width = 0, height = 0;
  // Shapes other than one rectangle: the lines take the stretches of these instead.
  FlowArea area;
  // inline-size: the first line stands on the text's own baseline rather than below the top.
  std::optional<double> firstBaseline;
  // The lines' baselines lie their descent, not their ascent, below their tops: the columns of
  // vertical-lr text, turned into lines (their glyphs' ascent faces the next column).
  bool descentFirst = false;
  // A flowRoot's own layout options: justification where no text-align says otherwise (its
  // paragraph indent is the collected characters' own).
  LayoutOptions options;
};

// The region of a flowRoot, in its user space: its one flowRegion rectangle, else the shapes of
// its flowRegion elements (rectangles, circles, ellipses, polygons, paths and uses of them)
// one after another, less those of its flowRegionExclude elements, their curves within
// `tolerance`; false when it has none that can be read.
bool ReadFlowRegion(const TiXmlElement& flowRoot, const ElementIndex& index,
                    const ViewportSize& viewport, double tolerance, FlowRegion& region);

// What SVG 2 text wraps into: the shapes its shape-inside names one after another (each less
// its shape-padding), less those its shape-subtract names (each grown by its shape-margin),
// else a band inline-size wide at its x and y, placed by its text-anchor. False for text that
// does not wrap; `unreadShape` says a shape-inside named nothing that could be read.
bool ReadWrapRegion(const TiXmlElement& text, const ComputedStyle& style,
                    const StyleResolver& styles, const ElementIndex& index,
                    const ViewportSize& viewport, double tolerance, FlowRegion& region,
                    bool& unreadShape);

// Gives the first character of every line its position: lines broken where `breaking` lets
// them (inside a word only where the word alone is wider than the region), anchored as text-anchor
// asks or justified (the spaces of all but a paragraph's last line widened to fill the line); the
// space a line breaks at and the lines past the region's bottom take no room and draw nothing.
void FlowIntoRegion(const FlowRegion& region, FontLibrary& fonts, LineBreaking& breaking,
                    CollectedText& text);

}  // namespace korvane
