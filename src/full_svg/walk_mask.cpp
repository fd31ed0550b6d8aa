// mask: the areas an element drew cut to where the mask's content is light.
#include <tinyxml.h>

#include <string>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/referenced_content.h"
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

// Where the mask's shapes, in painter's order, leave it light: each light shape adds its area,
// each dark one takes its area away. A run of shapes of one kind goes to the clipping library
// as one operation.
FixedOutline FullSvgWalk::LightArea(const std::vector<PaintedArea>& shapes, bool& approximated) {
  FixedOutline passing;
  approximated = false;
  std::size_t start = 0;
  while (start < shapes.size()) {
    const bool light = Luminance(shapes[start].colour) >= kMaskLuminanceThreshold;
    FixedOutline run;
    std::size_t end = start;
    for (; end < shapes.size(); ++end) {
      const PaintedArea& painted = shapes[end];
      if ((Luminance(painted.colour) >= kMaskLuminanceThreshold) != light) break;
      if (painted.alpha < 1 || painted.approximatedColour || !IsBlackOrWhite(painted.colour))
        approximated = true;
      AppendArea(painted.area, run);
    }
    // The operations fill their second area by the nonzero rule: the union of the run.
    passing = Combined(light ? UniteAreas : SubtractAreas, passing, run);
    start = end;
  }
  return passing;
}

// A mask lets the content through where its own content is light. Masks of opaque white and
// black shapes are exact clips; others are approximated by the shapes light enough to pass
// and counted. The mask's region (by default the bounding box and a tenth around it) bounds it.
void FullSvgWalk::ApplyMask(const ComputedStyle& style, const Placement& placement,
                            std::size_t firstArea) {
  if (style.mask.empty() || style.mask == "none") return;
  const TiXmlElement* mask = index_.Find(style.mask);
  if (mask == nullptr || mask->ValueStr() != "mask") return;
  if (!EnterReference(*mask)) {
    contentCache_.NoteContextDependence();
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
  const auto passing = contentCache_.Get(
      *mask, contentPlacement.toRoot, contentPlacement.viewport,
      WalkCounts{rejections, approximations, shapeElementsRead}, [&](ReferencedContent& content) {
        // Content drawn for its geometry alone is no mask to keep.
        if (geometryOnly_) contentCache_.NoteContextDependence();
        content.area =
            LightArea(DrawReferencedContent(*mask, contentPlacement, false), content.approximated);
      });
  LeaveReference();
  if (passing->approximated) ++approximations["masks drawn as clips of their light shapes"];
  ClipAreasFrom(firstArea,
                inRange ? Combined(IntersectAreas, passing->area, region) : passing->area);
}

}  // namespace korvane
