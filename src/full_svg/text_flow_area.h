// The shapes flowed text fills besides rectangles: a flowRegion's paths, circles, polygons and
// uses of them (less its flowRegionExclude shapes), or the shape a shape-inside names. Each
// line takes the stretches of the shape that nine tenths of its height lies inside, left to right.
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

// A line box may stand where this share of its height lies inside the region: Inkscape lets a
// shape's edge cut a tenth of it.
constexpr double kCoveredLineShare = 0.9;

// A shape element (rect, circle, ellipse, polygon, path, or a use of one) as polygons under
// its own transform; false when it draws nothing.
bool ReadAreaShape(const TiXmlElement& shape, const ElementIndex& index,
                   const ViewportSize& viewport, double tolerance, SubpathList& polygons);

// The shape's area (nonzero) grown outwards by `distance`, or shrunk where it is negative,
// every point of its edge moved that far, corners rounded within `tolerance`: the edge a
// shape's margin or padding keeps lines behind. The shape as it is when it cannot be moved
// (a coordinate beyond the fixed-point range).
SubpathList OffsetShape(const SubpathList& shape, double distance, double tolerance);

// The area of all the shapes together, each filled by the nonzero rule on its own: two shapes
// whose outlines run opposite ways must not cancel where they overlap.
SubpathList UniteShapes(const std::vector<SubpathList>& shapes);

// The stretches of the band from top to bottom, left to right, along which at least nine
// tenths of its height lies inside the shape (nonzero) and outside the excluded shapes;
// `touched` says whether any of the band does.
std::vector<Stretch> BandStretches(const SubpathList& shape, const SubpathList& excluded,
                                   double top, double bottom, bool& touched);

// Where the shape's area outside the excluded shapes begins, from the top: lines start there
// (infinite when nothing of it is left).
double AreaTop(const SubpathList& shape, const SubpathList& excluded);

// The top and bottom of the shape's points.
std::pair<double, double> VerticalExtent(const SubpathList& shape);

}  // namespace korvane
