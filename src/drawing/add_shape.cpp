/*
 * Appends shapes in call order, which is painter's order, converting fixed-point outlines back to
 * drawing units.
 */
#include "drawing/fill_colour.h"
#include "drawing/svg_loader.h"

namespace korvane {

void SvgLoader::AddShape(const FixedOutline& outline, const TiXmlElement& element) {
  // The reference dangles if shapes grows again, so append nothing before the colour is set.
  Shape& shape = shapes.emplace_back();
  OutlineFromFixed(shape.outline, outline);
  shape.colour = ReadFillColour(element);
}

void SvgLoader::AddShape(const FixedOutline& outline, std::int32_t colour) {
  Shape& shape = shapes.emplace_back();
  OutlineFromFixed(shape.outline, outline);
  shape.colour = colour;
}

void SvgLoader::AddShape(const FixedContour& contour, const TiXmlElement& element) {
  // The braces build an outline holding this one contour.
  AddShape(FixedOutline{contour}, element);
}

}  // namespace korvane
