// Geometry the parts of the full walk share: lengths with a fallback, rectangles and moves in
// the root's fixed-point space.
#pragma once

#include <string>
#include <string_view>

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/style.h"
#include "full_svg/svg_values.h"

class TiXmlElement;

namespace korvane {

// Counted wherever a transform list could not be read: the element is drawn without it.
constexpr const char* kUnreadableTransformPhrase =
    "transform lists that could not be read left out";

// What a clipPath draws into its clip, itself or through a use: shapes and text.
bool IsClipShape(std::string_view name);

// The length the attribute gives, or fallback where it is missing or unreadable.
double LengthOr(const TiXmlElement& element, const char* name, LengthAxis axis,
                const ViewportSize& viewport, double fallback);

// The rectangle mapped to the root as a normalised area; inRange false when a corner has no
// fixed-point form.
FixedOutline RectangleArea(double x, double y, double width, double height, const Affine& toRoot,
                           bool& inRange);

Affine Translation(double x, double y);

}  // namespace korvane
