// mask: the areas an element drew cut to where the mask's content is light.
#include <tinyxml.h>

#include <string>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/svg_values.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// A mask's shape counts as letting the content through when its luminance is at least this.
constexpr double kMaskLuminanceThreshold = 0.5;

double Luminance(const Rgb& colour) {
  return (0.2125 * colour.red + 0.7154 * colour.green + 0.0721 * colour.blue) / 255;
}

bool IsBlackOrWhite(const Rgb& colour) {
  const bool white = colour.red == 255 && colour.green == 255 && colour.blue == 255;
  const bool black = colour.red == 0 && colour.green == 0 && colour.blue == 0;
  return white || black;
}

}  // namespace

// A mask lets the content through where its own content is light. Masks of opaque white and
// black shapes are exact clips; others are approximated by the shapes light enough to pass
// and counted. The mask's region (by default the bounding box and a tenth around it) bounds it.
void FullSvgWalk::ApplyMask(const ComputedStyle& style, const Placement& placement,
                            std::size_t firstArea) {
  if (style.mask.empty() || style.mask == "none") return;
  const TiXmlElement* mask = index_.Find(style.mask);
  if (mask == nullptr || mask->ValueStr() != "mask") return;
  if (!EnterReference(*mask)) {
    ClipAreasFrom(firstArea, {});
    return;
  }
  Affine unitToUser;
  const bool hasBox = BoundingBox(placement.toRoot, unitToUser);
  const auto unitsAre = [&](const char* attribute, const char* fallback, const char* value) {
    const char* text = mask->Attribute(attribute);
    return std::string(text != nullptr ? text : fallback) == value;
  };
  const bool regionInBox = unitsAre("maskUnits", "objectBoundingBox", "objectBoundingBox");
  const bool contentInBox = unitsAre("maskContentUnits", "userSpaceOnUse", "objectBoundingBox");
  if ((regionInBox || contentInBox) && !hasBox) {
    LeaveReference();
    ClipAreasFrom(firstArea, {});
    return;
  }
  const Affine regionToRoot = regionInBox ? unitToUser.Then(placement.toRoot) : placement.toRoot;
  const ViewportSize& viewport = placement.viewport;
  const double defaultX = regionInBox ? -0.1 : -0.1 * viewport.width;
  const double defaultY = regionInBox ? -0.1 : -0.1 * viewport.height;
  const double defaultWidth = regionInBox ? 1.2 : 1.2 * viewport.width;
  const double defaultHeight = regionInBox ? 1.2 : 1.2 * viewport.height;
  const auto regionLength = [&](const char* name, LengthAxis axis, double fallback) {
    const char* text = mask->Attribute(name);
    double length;
    if (text == nullptr) return fallback;
    if (regionInBox && ParseNumber(text, length)) return length;
    const ViewportSize base = regionInBox ? ViewportSize{1, 1, viewport.fontSize} : viewport;
    if (ParseLength(text, axis, base, length)) return length;
    return fallback;
  };
  bool inRange;
  const FixedOutline region = RectangleArea(
      regionLength("x", LengthAxis::kWidth, defaultX),
      regionLength("y", LengthAxis::kHeight, defaultY),
      regionLength("width", LengthAxis::kWidth, defaultWidth),
      regionLength("height", LengthAxis::kHeight, defaultHeight), regionToRoot, inRange);
  Placement contentPlacement = placement;
  if (contentInBox) contentPlacement.toRoot = unitToUser.Then(placement.toRoot);
  bool approximated = false;
  FixedOutline passing;
  for (const PaintedArea& painted : DrawReferencedContent(*mask, contentPlacement, false)) {
    if (painted.alpha < 1 || painted.approximatedColour || !IsBlackOrWhite(painted.colour))
      approximated = true;
    if (Luminance(painted.colour) >= kMaskLuminanceThreshold)
      passing = Combined(UniteAreas, passing, painted.area);
    else
      passing = Combined(SubtractAreas, passing, painted.area);
  }
  LeaveReference();
  if (approximated) ++approximations["masks drawn as clips of their light shapes"];
  ClipAreasFrom(firstArea, inRange ? Combined(IntersectAreas, passing, region) : passing);
}

}  // namespace korvane
