// mask: the areas an element drew cut to where the mask's content is light.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/painter_compositing.h"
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

struct FixedBox {
  ClipperLib::cInt left, top, right, bottom;
};

FixedBox BoxOf(const FixedOutline& area) {
  FixedBox box{0, 0, -1, -1};
  bool first = true;
  for (const auto& contour : area)
    for (const auto& point : contour) {
      if (first) {
        box = {point.X, point.Y, point.X, point.Y};
        first = false;
        continue;
      }
      box.left = std::min(box.left, point.X);
      box.right = std::max(box.right, point.X);
      box.top = std::min(box.top, point.Y);
      box.bottom = std::max(box.bottom, point.Y);
    }
  return box;
}

bool BoxesMeet(const FixedBox& a, const FixedBox& b) {
  return a.left <= a.right && b.left <= b.right && a.left <= b.right && b.left <= a.right &&
         a.top <= b.bottom && b.top <= a.bottom;
}

// The opacity a piece of the mask's flattened picture gives the content: rounded to the
// colour step, so that a gradient's bands of nearly one luminance become one step and the
// number of steps stays bounded as the number of bands is.
double SteppedOpacity(const PaintedArea& piece, bool alphaOnly, int colourStep) {
  const double value = alphaOnly ? piece.alpha : Luminance(piece.colour) * piece.alpha;
  const double step = std::max(colourStep, 1) / 255.0;
  return std::clamp(std::round(value / step) * step, 0.0, 1.0);
}

}  // namespace

// The mask's content flattened into one picture over nothing, as a renderer draws it before
// reading its luminance; pieces of one stepped opacity joined, and none of opacity 0.
std::vector<MaskStep> FullSvgWalk::MaskSteps(std::vector<PaintedArea> shapes, bool alphaOnly) {
  std::map<double, std::vector<const FixedOutline*>> byOpacity;
  const std::vector<PaintedArea> pieces = FlattenAsLayer(std::move(shapes), approximations);
  for (const PaintedArea& piece : pieces) {
    const double opacity = SteppedOpacity(piece, alphaOnly, banding.colourStep);
    if (opacity > 0 && !piece.area.empty()) byOpacity[opacity].push_back(&piece.area);
  }
  std::vector<MaskStep> steps;
  for (const auto& [opacity, areasOfStep] : byOpacity) {
    MaskStep step{{}, opacity};
    if (!UniteAll(areasOfStep, step.area)) {
      ++approximations["clips and masks the clipping library could not apply"];
      for (const FixedOutline* area : areasOfStep) AppendArea(*area, step.area);
    }
    if (!step.area.empty()) steps.push_back(std::move(step));
  }
  return steps;
}

// The content is one layer under a mask, as under group opacity: flattened first, so that
// overlapping shapes do not show through each other, then cut by each step of the mask and
// each piece made as translucent as the mask is there. The pieces share no area.
void FullSvgWalk::MaskAreasFrom(std::size_t firstArea, const std::vector<MaskStep>& steps,
                                const FixedOutline* region) {
  const auto first = areas.begin() + static_cast<std::ptrdiff_t>(firstArea);
  std::vector<PaintedArea> content(std::make_move_iterator(first),
                                   std::make_move_iterator(areas.end()));
  areas.erase(first, areas.end());
  if (content.empty()) return;
  std::vector<FixedOutline> stepAreas;
  std::vector<FixedBox> stepBoxes;
  for (const MaskStep& step : steps) {
    stepAreas.push_back(region != nullptr ? Combined(IntersectAreas, step.area, *region)
                                          : step.area);
    stepBoxes.push_back(BoxOf(stepAreas.back()));
  }
  const std::uint32_t layer = ++lastLayer_;
  for (const PaintedArea& piece : FlattenAsLayer(std::move(content), approximations)) {
    const FixedBox pieceBox = BoxOf(piece.area);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (!BoxesMeet(pieceBox, stepBoxes[i])) continue;
      PaintedArea cut = piece;
      cut.area = Combined(IntersectAreas, piece.area, stepAreas[i]);
      if (cut.area.empty()) continue;
      cut.alpha *= steps[i].opacity;
      cut.layer = layer;
      areas.push_back(std::move(cut));
    }
  }
}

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
// black shapes are exact clips; others make the content as translucent as they are there
// (inside a clip path, where only geometry counts, the shapes light enough to pass, counted). The
// mask's region (by default the bounding box and a tenth around it) bounds it.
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
  const bool alphaOnly = unitsAre("mask-type", "luminance", "alpha");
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
        std::vector<PaintedArea> shapes = DrawReferencedContent(*mask, contentPlacement, false);
        content.area = LightArea(shapes, content.approximated);
        if (content.approximated) content.steps = MaskSteps(std::move(shapes), alphaOnly);
      });
  LeaveReference();
  if (passing->approximated && !clipMode_) {
    MaskAreasFrom(firstArea, passing->steps, inRange ? &region : nullptr);
    return;
  }
  if (passing->approximated) ++approximations["masks drawn as clips of their light shapes"];
  ClipAreasFrom(firstArea,
                inRange ? Combined(IntersectAreas, passing->area, region) : passing->area);
}

}  // namespace korvane
