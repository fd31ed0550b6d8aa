// The basic shapes as SVG defines them in terms of path segments: rect (with rounded
// corners), circle, ellipse, line, polyline and polygon.
#pragma once

#include <string>
#include <string_view>

#include "full_svg/style.h"
#include "full_svg/svg_values.h"

class TiXmlElement;

namespace korvane {

enum class ShapeGeometry {
  kDrawn,       // the segments went to the events
  kNothing,     // a size of zero or less: nothing to draw, as renderers do
  kUnreadable,  // not a basic shape
};

// True for the element names this file turns into segments.
bool IsBasicShape(std::string_view name);

// Sends the shape's outline to the events, in the element's user units. Lengths in percent
// refer to the viewport.
ShapeGeometry TraceBasicShape(const TiXmlElement& element, const ViewportSize& viewport,
                              PathEvents& events);

}  // namespace korvane
