// The handlers of the three simple shape elements: polygon, rect and circle. Each builds one
// closed contour, or none and says why.
#include <tinyxml.h>

#include <cmath>
#include <cstring>

#include "svg/attribute_number.h"
#include "svg/element_reading.h"
#include "svg/number_scanner.h"
#include "svg/shape_rejection.h"

namespace korvane {

namespace {

// The number of vertices of a circle's contour.
constexpr int kCircleVertices = 16;
constexpr double kPi = 3.141592653589793;

bool IsPresentAndNotEmpty(const char* text) {
  return text != nullptr && text[0] != '\0';
}

// Reads every named attribute in order, stopping at the first that fails. `missing` is set
// when an attribute is absent or empty, which is checked for all of them before any reading.
template <std::size_t count>
bool ReadAttributeNumbers(const TiXmlElement& element, const char* const (&names)[count],
                          double (&numbers)[count], bool& missing) {
  const char* texts[count];
  for (std::size_t i = 0; i < count; ++i) {
    texts[i] = element.Attribute(names[i]);
    if (!IsPresentAndNotEmpty(texts[i])) {
      missing = true;
      return false;
    }
  }
  missing = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadAttributeNumber(texts[i], numbers[i])) return false;
  }
  return true;
}

// Sixteen vertices from (cx + r, cy), clockwise on screen since y grows downwards. The angle is
// formed as ((i * pi) * 2) / 16 so that only i * pi is inexact; the listed vertices depend on it
// (the thirteenth x truncates to 999999 at cx 10, r 5).
std::vector<PointD> CircleVertices(double cx, double cy, double r) {
  std::vector<PointD> vertices;
  vertices.reserve(kCircleVertices);
  for (int i = 0; i < kCircleVertices; ++i) {
    const double angle = ((i * kPi) * 2.0) * 0.0625;
    vertices.push_back(PointD{std::cos(angle) * r + cx, std::sin(angle) * r + cy});
  }
  return vertices;
}

}  // namespace

// No defaults: SVG's 0 for a missing x or y does not hold here. Signs are not tested, so a
// negative size turns the rectangle over and a zero size gives a flat contour.
ElementReading ProcessRect(const TiXmlElement& element) {
  static const char* const kNames[] = {"x", "y", "width", "height"};
  double numbers[4];
  bool missing = false;
  if (!ReadAttributeNumbers(element, kNames, numbers, missing)) {
    return Rejected(missing ? kRectWithoutAttributes : "rect elements with unreadable numbers");
  }
  const double x = numbers[0], y = numbers[1], width = numbers[2], height = numbers[3];
  const std::vector<PointD> vertices = {
      {x, y}, {width + x, y}, {width + x, height + y}, {x, height + y}};
  if (!AllHaveFixedForm(vertices)) return Rejected(OutOfRangePhrase("rect"));
  return ProducedShape(vertices, element);
}

ElementReading ProcessCircle(const TiXmlElement& element) {
  static const char* const kNames[] = {"cx", "cy", "r"};
  double numbers[3];
  bool missing = false;
  if (!ReadAttributeNumbers(element, kNames, numbers, missing)) {
    return Rejected(missing ? kCircleWithoutAttributes : "circle elements with unreadable numbers");
  }
  const std::vector<PointD> vertices = CircleVertices(numbers[0], numbers[1], numbers[2]);
  if (!AllHaveFixedForm(vertices)) return Rejected(OutOfRangePhrase("circle"));
  return ProducedShape(vertices, element);
}

// Every complete pair becomes a vertex, as read: a repeated first point stays and one pair is
// enough. The list must start at the first character; leading blanks make it unreadable.
ElementReading ProcessPolygon(const TiXmlElement& element) {
  const char* points = element.Attribute("points");
  if (!IsPresentAndNotEmpty(points)) return Rejected("polygon elements without points");
  // Room for a pair in every eight bytes, about what drawing programs write, so that the
  // list is seldom moved as it grows.
  std::vector<PointD> vertices;
  vertices.reserve(std::strlen(points) / 8 + 1);
  if (!ScanPointList(points, vertices)) {
    return Rejected(kUnreadablePolygonPoints);
  }
  if (!AllHaveFixedForm(vertices)) return Rejected(OutOfRangePhrase("polygon"));
  return ProducedShape(vertices, element);
}

}  // namespace korvane
