// The handlers of the four shape elements. Each reads nothing but the element's own
// attributes and touches no drawing, so elements can be read on any thread in any order and
// their results taken afterwards in document order.
#pragma once

#include <string>
#include <vector>

#include "drawing/point_types.h"
#include "drawing/shape.h"
#include "svg/element_kind.h"

class TiXmlElement;

namespace korvane {

// What one shape element gave: a shape, or no shape and why (a plural phrase for the
// rejection counts: "rect elements without x, ...").
struct ElementReading {
  bool produced = false;
  Shape shape;
  std::string rejection;
};

// The shape of the outline in the colour of the element's own fill.
ElementReading ProducedShape(const FixedOutline& outline, const TiXmlElement& element);
// One contour of vertices that all have a fixed-point form, each put on the fixed-point grid.
ElementReading ProducedShape(const std::vector<PointD>& vertices, const TiXmlElement& element);
ElementReading Rejected(std::string phrase);

ElementReading ProcessPolygon(const TiXmlElement& element);
ElementReading ProcessRect(const TiXmlElement& element);
ElementReading ProcessCircle(const TiXmlElement& element);
ElementReading ProcessPath(const TiXmlElement& element);

// The handler of `kind`, which names one of the four shape elements.
ElementReading ReadShapeElement(ElementKind kind, const TiXmlElement& element);

}  // namespace korvane
