/*
 * Finds a drawing's frame from its root element, preferring a usable viewBox and otherwise
 * combining width and height with the origin 0,0.
 */
#include "svg/declared_frame.h"

#include <cstring>

#include "full_svg/svg_values.h"

namespace korvane {

namespace {

// Percentages are refused before parsing, because the viewport handed to ParseLength is empty.
bool ReadSize(const TiXmlElement& svg, const char* name, LengthAxis axis, double& length) {
  const char* text = svg.Attribute(name);
  if (text == nullptr || std::strchr(text, '%') != nullptr) return false;
  return ParseLength(text, axis, ViewportSize{}, length) && length > 0;
}

}  // namespace

bool ReadDeclaredFrame(const TiXmlElement& svg, DrawingFrame& frame) {
  ViewBox box;
  const char* viewBox = svg.Attribute("viewBox");
  // A malformed or zero-sized viewBox is passed over, not treated as failure.
  if (viewBox != nullptr && ParseViewBox(viewBox, box) && box.width > 0 && box.height > 0) {
    frame = DrawingFrame{box.x, box.y, box.width, box.height};
    return true;
  }
  double width = 0, height = 0;
  if (!ReadSize(svg, "width", LengthAxis::kWidth, width) ||
      !ReadSize(svg, "height", LengthAxis::kHeight, height))
    return false;
  frame = DrawingFrame{0, 0, width, height};
  return true;
}

}  // namespace korvane
