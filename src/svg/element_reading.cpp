/*
 * Builds the results of the shape handlers and picks the handler for an element kind. A result
 * holds either a shape with its fill colour or a rejection phrase, and `produced` tells which.
 */
#include "svg/element_reading.h"

#include <utility>

#include "drawing/fill_colour.h"

namespace korvane {

ElementReading ProducedShape(const FixedOutline& outline, const TiXmlElement& element) {
  ElementReading reading;
  reading.produced = true;
  OutlineFromFixed(reading.shape.outline, outline);
  reading.shape.colour = ReadFillColour(element);
  return reading;
}

// Callers check AllHaveFixedForm first, since every vertex is converted here without a test.
ElementReading ProducedShape(const std::vector<PointD>& vertices, const TiXmlElement& element) {
  ElementReading reading;
  reading.produced = true;
  Contour& stored = reading.shape.outline.emplace_back();
  stored.reserve(vertices.size());
  // The round trip through fixed point stores the grid value, not the coordinate as computed.
  for (const PointD& vertex : vertices) stored.push_back(ToPointD(ToFixed(vertex)));
  reading.shape.colour = ReadFillColour(element);
  return reading;
}

ElementReading Rejected(std::string phrase) {
  ElementReading reading;
  reading.rejection = std::move(phrase);
  return reading;
}

ElementReading ReadShapeElement(ElementKind kind, const TiXmlElement& element) {
  switch (kind) {
    case ElementKind::kPolygon:
      return ProcessPolygon(element);
    case ElementKind::kPath:
      return ProcessPath(element);
    case ElementKind::kRect:
      return ProcessRect(element);
    case ElementKind::kCircle:
      return ProcessCircle(element);
    case ElementKind::kSwitch:
    case ElementKind::kGroup:
    case ElementKind::kUnknown:
      break;
  }
  // A kind without a handler gives no shape and an empty phrase.
  return ElementReading{};
}

}  // namespace korvane
