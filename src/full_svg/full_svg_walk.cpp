#include "full_svg/full_svg_walk.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "full_svg/area_operations.h"
#include "full_svg/basic_shape_paths.h"
#include "full_svg/curve_flattening.h"
#include "full_svg/stroke_outline.h"
#include "full_svg/svg_values.h"
#include "full_svg/use_expansion.h"
#include "full_svg/viewport.h"
#include "svg/shape_rejection.h"

namespace korvane {

namespace {

// Element nesting plus use expansion may reach this depth: twice the nesting the loader lets a
// document have, which the conversion's stack holds with room to spare.
constexpr int kMaxWalkDepth = 24000;

// Expanding use elements may add this many element instances to the document's own.
constexpr double kMaxExpandedElements = 1000000;

// A mask's shape counts as letting the content through when its luminance is at least this.
constexpr double kMaskLuminanceThreshold = 0.5;

const char* Href(const TiXmlElement& element) {
  const char* reference = element.Attribute("href");
  return reference != nullptr ? reference : element.Attribute("xlink:href");
}

// Containers whose content is drawn only where something refers to it.
bool IsReferencedOnly(const std::string& name) {
  static const char* const kNames[] = {
      "defs",           "symbol",         "clipPath", "mask",   "pattern", "marker", "filter",
      "linearGradient", "radialGradient", "style",    "script", "title",   "desc",   "metadata"};
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* known) { return name == known; });
}

// What the mesh cannot show, with what the user can do about it.
const char* UndrawablePhrase(const std::string& name) {
  if (name == "text") return "text elements (convert text to paths)";
  if (name == "image") return "image elements (trace images as paths)";
  if (name == "foreignObject") return "foreignObject elements (not SVG drawing)";
  if (name == "video" || name == "audio" || name == "canvas" || name == "iframe")
    return "media elements";
  return nullptr;
}

// Conditional processing as a renderer without extensions, in English, evaluates it.
bool ConditionsHold(const TiXmlElement& element) {
  if (element.Attribute("requiredExtensions") != nullptr) return false;
  const char* languages = element.Attribute("systemLanguage");
  if (languages == nullptr) return true;
  std::string text(languages);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string language = text.substr(start, end - start);
    language.erase(0, language.find_first_not_of(" \t\n"));
    if (language == "en" || language.rfind("en-", 0) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Only "visible" and "auto" let a viewport's content show outside it.
bool ClipsToViewport(const TiXmlElement& element) {
  std::string overflow;
  if (const char* value = element.Attribute("overflow")) overflow = value;
  if (const char* style = element.Attribute("style")) {
    const char* found = std::strstr(style, "overflow");
    if (found != nullptr) {
      const char* colon = std::strchr(found, ':');
      if (colon != nullptr) {
        overflow = std::string(colon + 1);
        overflow = overflow.substr(0, overflow.find(';'));
      }
    }
  }
  overflow.erase(0, overflow.find_first_not_of(" \t\n"));
  overflow.erase(overflow.find_last_not_of(" \t\n") + 1);
  return overflow != "visible" && overflow != "auto";
}

double LengthOr(const TiXmlElement& element, const char* name, LengthAxis axis,
                const ViewportSize& viewport, double fallback) {
  const char* text = element.Attribute(name);
  double length;
  if (text == nullptr || !ParseLength(text, axis, viewport.width, viewport.height, length))
    return fallback;
  return length;
}

bool ToRootContours(const SubpathList& subpaths, const Affine& toRoot, FixedOutline& contours) {
  for (const Subpath& subpath : subpaths) {
    FixedContour contour;
    contour.reserve(subpath.points.size());
    for (const PointD& point : subpath.points) {
      const PointD mapped = toRoot.Apply(point);
      if (!HasFixedForm(mapped)) return false;
      contour.push_back(ToFixed(mapped));
    }
    contours.push_back(std::move(contour));
  }
  return true;
}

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
  if (!NormaliseArea(FixedOutline{contour}, FillRule::kNonZero, area)) inRange = false;
  return area;
}

FixedOutline SubtractArea(const FixedOutline& from, const FixedOutline& removed) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(from, ClipperLib::ptSubject, true);
  clipper.AddPaths(removed, ClipperLib::ptClip, true);
  FixedOutline result;
  clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return result;
}

double Luminance(const Rgb& colour) {
  return (0.2125 * colour.red + 0.7154 * colour.green + 0.0721 * colour.blue) / 255;
}

bool IsBlackOrWhite(const Rgb& colour) {
  const bool white = colour.red == 255 && colour.green == 255 && colour.blue == 255;
  const bool black = colour.red == 0 && colour.green == 0 && colour.blue == 0;
  return white || black;
}

Affine Translation(double x, double y) {
  return Affine{1, 0, 0, 1, x, y};
}

}  // namespace

FullSvgWalk::FullSvgWalk(const TiXmlElement& root, double tolerance)
    : root_(root), index_(root), styles_(root, index_), tolerance_(tolerance) {}

bool FullSvgWalk::DrawDocument(ViewportSize rootViewport) {
  const double expanded = CountExpandedElements(root_, index_, kMaxWalkDepth, true);
  const double own = CountExpandedElements(root_, index_, kMaxWalkDepth, false);
  if (expanded - own > kMaxExpandedElements) {
    refusal = "use elements expand the drawing to more than " +
              std::to_string(static_cast<long long>(kMaxExpandedElements)) +
              " elements beyond its own";
    return false;
  }
  Placement placement;
  placement.viewport = rootViewport;
  const ComputedStyle style = styles_.Compute(root_, ComputedStyle{}, rootViewport);
  if (!style.displayed) return true;
  const std::size_t first = areas.size();
  DrawChildren(root_, style, placement);
  ApplyClipPath(style, placement, first);
  ApplyMask(style, placement, first);
  return true;
}

double FullSvgWalk::ElementTolerance(const Affine& toRoot) const {
  return tolerance_ / LargestStretch(toRoot);
}

bool FullSvgWalk::EnterReference(const TiXmlElement& element) {
  if (std::find(activeReferences_.begin(), activeReferences_.end(), &element) !=
      activeReferences_.end())
    return false;
  activeReferences_.push_back(&element);
  return true;
}

void FullSvgWalk::LeaveReference() {
  activeReferences_.pop_back();
}

// The element's own transform comes first, then its content; clip-path and mask cut what the
// content drew, in the element's user space.
void FullSvgWalk::DrawElement(const TiXmlElement& element, const ComputedStyle& parentStyle,
                              const Placement& parent) {
  const std::string& name = element.ValueStr();
  if (IsReferencedOnly(name) || !ConditionsHold(element)) return;
  const ComputedStyle style = styles_.Compute(element, parentStyle, parent.viewport);
  if (!style.displayed) return;
  if (const char* phrase = UndrawablePhrase(name)) {
    if (!clipMode_ || name == "text") ++rejections[phrase];
    return;
  }
  if (parent.depth >= kMaxWalkDepth) {
    ++rejections["elements nested too deep through use"];
    return;
  }
  Placement placement = parent;
  placement.depth = parent.depth + 1;
  if (!clipMode_) placement.opacity *= style.opacity;
  if (placement.opacity <= 0) return;
  if (const char* text = element.Attribute("transform")) {
    Affine transform;
    if (ParseTransform(text, transform)) placement.toRoot = transform.Then(parent.toRoot);
  }
  if (!clipMode_ && element.Attribute("filter") != nullptr) ++approximations["filters not applied"];
  const std::size_t first = areas.size();
  DrawContent(element, style, placement);
  ApplyClipPath(style, placement, first);
  if (!clipMode_) ApplyMask(style, placement, first);
}

void FullSvgWalk::DrawContent(const TiXmlElement& element, const ComputedStyle& style,
                              const Placement& placement) {
  const std::string& name = element.ValueStr();
  if (name == "g" || name == "a") return DrawChildren(element, style, placement);
  if (name == "switch") return DrawSwitch(element, style, placement);
  if (name == "use") return DrawUse(element, style, placement);
  if (name == "svg") return DrawViewport(element, style, placement, &element);
  if (name == "path" || IsBasicShape(name)) return DrawShape(element, style, placement);
}

void FullSvgWalk::DrawChildren(const TiXmlElement& element, const ComputedStyle& style,
                               const Placement& placement) {
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    DrawElement(*child, style, placement);
}

// The first child whose conditions hold is drawn, whether or not it paints anything.
void FullSvgWalk::DrawSwitch(const TiXmlElement& element, const ComputedStyle& style,
                             const Placement& placement) {
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (!ConditionsHold(*child)) continue;
    DrawElement(*child, style, placement);
    return;
  }
}

// The referenced element is drawn as a child of the use, inheriting the use's style, moved by
// x and y; a symbol or svg becomes a viewport the use's width and height size.
void FullSvgWalk::DrawUse(const TiXmlElement& element, const ComputedStyle& style,
                          const Placement& placement) {
  const char* reference = Href(element);
  const TiXmlElement* target = reference != nullptr ? index_.Find(reference) : nullptr;
  if (target == nullptr) {
    ++rejections["use elements that refer to nothing"];
    return;
  }
  if (!EnterReference(element)) {
    ++rejections["use elements that refer to themselves"];
    return;
  }
  Placement moved = placement;
  moved.toRoot = Translation(LengthOr(element, "x", LengthAxis::kWidth, placement.viewport, 0),
                             LengthOr(element, "y", LengthAxis::kHeight, placement.viewport, 0))
                     .Then(placement.toRoot);
  const std::string& name = target->ValueStr();
  if (name == "symbol" || name == "svg") {
    const ComputedStyle targetStyle = styles_.Compute(*target, style, placement.viewport);
    if (targetStyle.displayed) {
      Placement inside = moved;
      if (!clipMode_) inside.opacity *= targetStyle.opacity;
      const std::size_t first = areas.size();
      DrawViewport(*target, targetStyle, inside, &element);
      ApplyClipPath(targetStyle, inside, first);
      if (!clipMode_) ApplyMask(targetStyle, inside, first);
    }
  } else {
    DrawElement(*target, style, moved);
  }
  LeaveReference();
}

// A nested svg (or a symbol a use draws): x, y, width and height place the viewport (the use's
// width and height win), the viewBox maps into it, and unless overflow is visible nothing
// shows outside it.
void FullSvgWalk::DrawViewport(const TiXmlElement& element, const ComputedStyle& style,
                               const Placement& placement, const TiXmlElement* sizeSource) {
  const ViewportSize& outer = placement.viewport;
  ViewportRect rect;
  rect.x = element.ValueStr() == "svg" ? LengthOr(element, "x", LengthAxis::kWidth, outer, 0) : 0;
  rect.y = element.ValueStr() == "svg" ? LengthOr(element, "y", LengthAxis::kHeight, outer, 0) : 0;
  rect.width = LengthOr(element, "width", LengthAxis::kWidth, outer, outer.width);
  rect.height = LengthOr(element, "height", LengthAxis::kHeight, outer, outer.height);
  if (sizeSource != &element) {
    rect.width = LengthOr(*sizeSource, "width", LengthAxis::kWidth, outer, rect.width);
    rect.height = LengthOr(*sizeSource, "height", LengthAxis::kHeight, outer, rect.height);
  }
  if (!(rect.width > 0 && rect.height > 0)) return;
  Placement inside = placement;
  inside.viewport = ViewportSize{rect.width, rect.height};
  Affine toViewport = Translation(rect.x, rect.y);
  ViewBox box;
  const char* viewBox = element.Attribute("viewBox");
  if (viewBox != nullptr && ParseViewBox(viewBox, box)) {
    if (!(box.width > 0 && box.height > 0)) return;
    AspectRatio ratio;
    if (const char* text = element.Attribute("preserveAspectRatio")) ParseAspectRatio(text, ratio);
    toViewport = ViewBoxTransform(box, ratio, rect);
    inside.viewport = ViewportSize{box.width, box.height};
  }
  inside.toRoot = toViewport.Then(placement.toRoot);
  const std::size_t first = areas.size();
  DrawChildren(element, style, inside);
  if (!ClipsToViewport(element)) return;
  bool inRange;
  const FixedOutline clip =
      RectangleArea(rect.x, rect.y, rect.width, rect.height, placement.toRoot, inRange);
  if (inRange) ClipAreasFrom(first, clip);
}

void FullSvgWalk::DrawShape(const TiXmlElement& element, const ComputedStyle& style,
                            const Placement& placement) {
  if (!style.visible) return;
  const double stretch = LargestStretch(placement.toRoot);
  if (!std::isfinite(stretch)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return;
  }
  if (!(stretch > 0)) return;  // a transform that flattens the plane leaves no area
  CurveFlattener flattener(ElementTolerance(placement.toRoot));
  const std::string& name = element.ValueStr();
  if (name == "path") {
    const char* data = element.Attribute("d");
    if (data == nullptr) return;
    if (!ParsePathData(data, flattener)) ++approximations["path data drawn up to an error"];
  } else if (TraceBasicShape(element, placement.viewport, flattener) ==
             ShapeGeometry::kUnreadable) {
    ++rejections[name + " elements with unreadable lengths"];
    return;
  }
  const SubpathList subpaths = flattener.TakeSubpaths();
  if (!clipMode_) ++shapeElementsRead;
  if (subpaths.empty()) return;
  DrawFill(element, subpaths, style, placement);
  if (!clipMode_) DrawStroke(element, subpaths, style, placement);
}

// Open sub-paths are filled as if closed by a straight edge: the contours close themselves.
void FullSvgWalk::DrawFill(const TiXmlElement& element, const SubpathList& subpaths,
                           const ComputedStyle& style, const Placement& placement) {
  const double opacity = placement.opacity * style.fillOpacity * style.fill.alpha;
  if (!clipMode_ && (!style.fill.painted || !(opacity > 0))) return;
  FixedOutline contours;
  if (!ToRootContours(subpaths, placement.toRoot, contours)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return;
  }
  FixedOutline area;
  if (!NormaliseArea(contours, clipMode_ ? style.clipRule : style.fillRule, area)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return;
  }
  if (area.empty()) return;
  AddArea(std::move(area), style.fill, opacity);
}

void FullSvgWalk::DrawStroke(const TiXmlElement& element, const SubpathList& subpaths,
                             const ComputedStyle& style, const Placement& placement) {
  const double opacity = placement.opacity * style.strokeOpacity * style.stroke.alpha;
  if (!style.stroke.painted || !(opacity > 0) || !(style.strokeWidth > 0)) return;
  StrokeStyle stroke;
  stroke.width = style.strokeWidth;
  stroke.join = style.lineJoin;
  stroke.cap = style.lineCap;
  stroke.miterLimit = style.miterLimit;
  stroke.dashArray = style.dashArray;
  stroke.dashOffset = style.dashOffset;
  FixedOutline area;
  switch (OutlineStroke(subpaths, stroke, placement.toRoot, tolerance_, area)) {
    case StrokeResult::kPainted:
      break;
    case StrokeResult::kDashesDrawnSolid:
      ++approximations["dashed strokes drawn solid (too many dashes)"];
      break;
    case StrokeResult::kOutOfRange:
      ++rejections[OutOfRangePhrase(element.ValueStr())];
      return;
    case StrokeResult::kTooWide:
      ++approximations["strokes far wider than their path's detail left off"];
      return;
    case StrokeResult::kFailed:
      ++approximations["strokes the clipping library could not outline left off"];
      return;
  }
  if (area.empty()) return;
  AddArea(std::move(area), style.stroke, opacity);
}

void FullSvgWalk::AddArea(FixedOutline area, const Paint& paint, double opacity) {
  PaintedArea painted{std::move(area), paint.colour, true};
  if (!clipMode_) {
    if (opacity < 1) {
      ++approximations["translucent paints drawn opaque"];
      painted.exactColour = false;
    }
    if (paint.approximated) {
      ++approximations["gradients and patterns drawn in one colour"];
      painted.exactColour = false;
    }
  }
  areas.push_back(std::move(painted));
}

// Every input here has its fixed-point form, so the library refuses only when it fails; the
// first area then stands unchanged (a clip not applied rather than a shape lost) and counts.
FixedOutline FullSvgWalk::Combined(AreaOperation operation, const FixedOutline& first,
                                   const FixedOutline& second) {
  FixedOutline result;
  if (operation(first, second, result)) return result;
  ++approximations["clips and masks the clipping library could not apply"];
  return first;
}

void FullSvgWalk::ClipAreasFrom(std::size_t firstArea, const FixedOutline& clip) {
  for (std::size_t i = firstArea; i < areas.size(); ++i)
    areas[i].area = Combined(IntersectAreas, areas[i].area, clip);
  areas.erase(std::remove_if(areas.begin() + static_cast<std::ptrdiff_t>(firstArea), areas.end(),
                             [](const PaintedArea& painted) { return painted.area.empty(); }),
              areas.end());
}

// The box of what the element drew, in its user space: the unit square of objectBoundingBox
// units maps onto it.
bool FullSvgWalk::BoundingBox(std::size_t firstArea, const Affine& toRoot,
                              Affine& unitToUser) const {
  Affine fromRoot;
  if (!InvertAffine(toRoot, fromRoot)) return false;
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (std::size_t i = firstArea; i < areas.size(); ++i) {
    for (const FixedContour& contour : areas[i].area) {
      for (const FixedPoint& point : contour) {
        const PointD user = fromRoot.Apply(ToPointD(point));
        minX = std::min(minX, user.x);
        minY = std::min(minY, user.y);
        maxX = std::max(maxX, user.x);
        maxY = std::max(maxY, user.y);
      }
    }
  }
  if (!(maxX > minX && maxY > minY)) return false;
  unitToUser = Affine{maxX - minX, 0, 0, maxY - minY, minX, minY};
  return true;
}

// Draws the children of a clipPath or mask into a list of their own.
std::vector<PaintedArea> FullSvgWalk::DrawReferencedContent(const TiXmlElement& container,
                                                            const Placement& placement,
                                                            bool asClip) {
  std::vector<PaintedArea> outer;
  outer.swap(areas);
  const bool outerMode = clipMode_;
  clipMode_ = asClip;
  const ComputedStyle style = styles_.Compute(container, ComputedStyle{}, placement.viewport);
  Placement inside = placement;
  inside.opacity = 1;
  DrawChildren(container, style, inside);
  if (asClip) ApplyClipPath(style, placement, 0);
  clipMode_ = outerMode;
  outer.swap(areas);
  return outer;
}

// The clip is the union of its children's areas, each by its own clip-rule, in the user space
// of the element (or its bounding box), under the clipPath's own transform.
void FullSvgWalk::ApplyClipPath(const ComputedStyle& style, const Placement& placement,
                                std::size_t firstArea) {
  if (style.clipPath.empty() || style.clipPath == "none") return;
  const TiXmlElement* clipPath = index_.Find(style.clipPath);
  if (clipPath == nullptr || clipPath->ValueStr() != "clipPath") return;
  if (!EnterReference(*clipPath)) {
    ClipAreasFrom(firstArea, {});
    return;
  }
  Placement clipPlacement = placement;
  const char* units = clipPath->Attribute("clipPathUnits");
  if (units != nullptr && std::string(units) == "objectBoundingBox") {
    Affine unitToUser;
    if (!BoundingBox(firstArea, placement.toRoot, unitToUser)) {
      LeaveReference();
      ClipAreasFrom(firstArea, {});
      return;
    }
    clipPlacement.toRoot = unitToUser.Then(placement.toRoot);
  }
  if (const char* text = clipPath->Attribute("transform")) {
    Affine transform;
    if (ParseTransform(text, transform))
      clipPlacement.toRoot = transform.Then(clipPlacement.toRoot);
  }
  FixedOutline clip;
  for (const PaintedArea& painted : DrawReferencedContent(*clipPath, clipPlacement, true))
    clip = Combined(UniteAreas, clip, painted.area);
  LeaveReference();
  ClipAreasFrom(firstArea, clip);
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
    ClipAreasFrom(firstArea, {});
    return;
  }
  Affine unitToUser;
  const bool hasBox = BoundingBox(firstArea, placement.toRoot, unitToUser);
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
    if (ParseLength(text, axis, regionInBox ? 1 : viewport.width, regionInBox ? 1 : viewport.height,
                    length))
      return length;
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
    if (!painted.exactColour || !IsBlackOrWhite(painted.colour)) approximated = true;
    if (Luminance(painted.colour) >= kMaskLuminanceThreshold)
      passing = Combined(UniteAreas, passing, painted.area);
    else
      passing = SubtractArea(passing, painted.area);
  }
  LeaveReference();
  if (approximated) ++approximations["masks drawn as clips of their light shapes"];
  ClipAreasFrom(firstArea, inRange ? Combined(IntersectAreas, passing, region) : passing);
}

}  // namespace korvane
