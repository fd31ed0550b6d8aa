// The shapes flowed text fills besides rectangles: a flowRegion's paths, circles, polygons and
// uses of them (less its flowRegionExclude shapes), or the shape a shape-inside names. Each
// line takes the stretches of the shape that its band lies wholly inside, left to right.
#pragma once

#include <utility>
#include <vector>

#include "full_svg/subpath.h"
#include "full_svg/svg_values.h"

class TiXmlElement;

namespace korvane {

class ElementIndex;

// Shapes filled one after another, as Inkscape flows text from one into the next; in the
// flowed element's user space.
struct FlowArea {
  std::vector<SubpathList> shapes;
  SubpathList excluded;
};

using Stretch = std::pair<double, double>;  // from left to right

// A shape element (rect, circle, ellipse, polygon, path, or a use of one) as polygons under
// its own transform; false when it draws nothing.
bool ReadAreaShape(const TiXmlElement& shape, const ElementIndex& index,
                   const ViewportSize& viewport, double tolerance, SubpathList& polygons);

// The stretches of the band from top to bottom that lie inside the shape (nonzero) and
// outside the excluded shapes along all of its height, left to right.
std::vector<Stretch> BandStretches(const SubpathList& shape, const SubpathList& excluded,
                                   double top, double bottom);

// The top and bottom of the shape's points.
std::pair<double, double> VerticalExtent(const SubpathList& shape);

}  // namespace korvane
