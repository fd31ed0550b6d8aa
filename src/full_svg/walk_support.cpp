/*
 * Small stateless helpers for the walk: they read a length attribute or fall back to a default,
 * tell which elements can shape a clip, and build rectangles and translations in the form the
 * drawing steps use.
 */
#include "full_svg/walk_support.h"

#include <tinyxml.h>

#include "full_svg/area_operations.h"
#include "full_svg/basic_shape_paths.h"

namespace korvane {

double LengthOr(const TiXmlElement& element, const char* name, LengthAxis axis,
                const ViewportSize& viewport, double fallback) {
  const char* text = element.Attribute(name);
  double length;
  if (text == nullptr || !ParseLength(text, axis, viewport, length)) return fallback;
  return length;
}

bool IsClipShape(std::string_view name) {
  return name == "path" || name == "text" || IsBasicShape(name);
}

// The corners are mapped one by one, so a rotated rectangle stays exact. The result means
// something only while inRange is true.
FixedOutline RectangleArea(double x, double y, double width, double height, const Affine& toRoot,
                           bool& inRange) {
  const PointD corners[] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  FixedContour contour;
  inRange = true;
  for (const PointD& corner : corners) {
    const PointD mapped = toRoot.Apply(corner);
    if (!HasFixedForm(mapped)) inRange = false;
    if (inRange) contour.push_back(ToFixed(mapped));
  }
  if (!inRange) return {};
  FixedOutline area;
  // Under the nonzero rule a mirroring transform, which reverses the order of the corners, still
  // gives a filled area.
  if (!NormaliseArea(FixedOutline{contour}, FillRule::kNonZero, area)) inRange = false;
  return area;
}

Affine Translation(double x, double y) {
  return Affine{1, 0, 0, 1, x, y};
}

}  // namespace korvane
