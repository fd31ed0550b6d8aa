#include "full_svg/full_svg_walk.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/large_stack.h"
#include "full_svg/area_operations.h"
#include "full_svg/basic_shape_paths.h"
#include "full_svg/conditional_processing.h"
#include "full_svg/full_svg_reader.h"
#include "full_svg/svg_values.h"
#include "full_svg/unused_symbols.h"
#include "full_svg/use_expansion.h"
#include "full_svg/viewport.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

std::string Count(double count) {
  return std::to_string(static_cast<long long>(count));
}

// What the mesh cannot show, with what the user can do about it.
const char* UndrawablePhrase(const std::string& name) {
  if (name == "image") return "image elements (trace images as paths)";
  if (name == "foreignObject") return "foreignObject elements (not SVG drawing)";
  if (name == "video" || name == "audio" || name == "canvas" || name == "iframe")
    return "media elements";
  return nullptr;
}

}  // namespace

static_assert(kFullReadingStackBytes >=
                  2 * kWalkStackReserve + kMaxWalkDepth * kWalkStackBytesPerLevel,
              "the full reading's stack holds the walk's deepest level");

std::size_t WalkStackBytes() {
  const std::size_t stack = RemainingStackBytes();
  return stack > kWalkStackReserve ? stack - kWalkStackReserve : 0;
}

FullSvgWalk::FullSvgWalk(const TiXmlElement& root, double tolerance, std::size_t stackBytes)
    : root_(root),
      index_(root),
      styles_(root, index_),
      tolerance_(tolerance),
      stackBytes_(stackBytes) {}

// The frame's own address, below the sanitizers' stacks of their own making too.
std::uintptr_t FullSvgWalk::StackUsed() const {
  return stackTop_ - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

bool FullSvgWalk::DrawDocument(ViewportSize rootViewport) {
  const UseExpansion expansion = MeasureUseExpansion(root_, index_);
  if (expansion.drawnElements - expansion.ownElements > bounds.useElements) {
    refusal = "use elements expand the drawing to more than " + Count(bounds.useElements) +
              " elements beyond its own (--max-use-elements raises the bound)";
    return false;
  }
  rootViewport_ = rootViewport;
  const double usePoints = kUsePointsPerElement * bounds.useElements;
  if (expansion.drawnPoints - expansion.ownPoints > usePoints) {
    refusal = "use elements expand the drawing to more than " + Count(usePoints) +
              " points beyond its own (--max-use-elements raises the bound, and twice as many "
              "points with it)";
    return false;
  }
  if (expansion.deepestNesting > kMaxWalkDepth) {
    refusal = "use elements nest the drawing deeper than " + Count(kMaxWalkDepth) +
              " levels (a fixed bound: the walk's stack)";
    return false;
  }
  circularUses_ = expansion.circularUses;
  stackTop_ = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  Placement placement;
  placement.viewport = rootViewport;
  const ComputedStyle style = styles_.Compute(root_, ComputedStyle{}, rootViewport);
  if (!style.displayed || !(style.opacity > 0)) return true;
  const std::size_t first = areas.size();
  const BoxMark mark(*this, style);
  DrawChildren(root_, style, placement);
  if (tooManyEdges_) {
    char tolerance[32];
    std::snprintf(tolerance, sizeof tolerance, "%g", tolerance_);
    refusal = "the drawing flattens to more than " + Count(bounds.drawnEdges) +
              " edges at a tolerance of " + tolerance +
              " (a larger --tolerance gives fewer; --max-edges raises the bound)";
    areas.clear();
    return false;
  }
  ApplyClipPath(style, placement, first);
  ApplyMask(style, placement, first);
  if (style.opacity < 1) FlattenGroup(first, style.opacity);
  if (areas.empty()) {
    if (const std::size_t unused = CountShapesInUnusedSymbols(root_, index_))
      rejections["shapes only in symbols that no use draws"] += static_cast<int>(unused);
  }
  return true;
}

double FullSvgWalk::Tolerance() {
  toleranceConsulted_ = true;
  return tolerance_;
}

double FullSvgWalk::ElementTolerance(const Affine& toRoot) {
  return Tolerance() / LargestStretch(toRoot);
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
  if (tooManyEdges_ || IsDrawnOnlyByReference(name) || !ConditionsHold(element)) return;
  const ComputedStyle style = styles_.Compute(element, parentStyle, parent.viewport);
  if (!style.displayed) {
    if (!clipMode_) ++drewNothing["elements not displayed (display none)"];
    return;
  }
  if (const char* phrase = UndrawablePhrase(name)) {
    if (!clipMode_) ++rejections[phrase];
    return;
  }
  // Uses, clip paths and masks take the walk deeper than the markup: as deep as the stack
  // holds, and no deeper.
  if (parent.depth >= kMaxWalkDepth || StackUsed() > stackBytes_) {
    ++rejections["elements nested too deep through use, clip paths and masks"];
    return;
  }
  Placement placement = parent;
  placement.depth = parent.depth + 1;
  placement.viewport.fontSize = style.fontSize;
  const double opacity = clipMode_ ? 1 : style.opacity;
  const BoxMark mark(*this, style);
  // Content of opacity 0 paints nothing but still has its place in an enclosing bounding box.
  const bool outerGeometryOnly = geometryOnly_;
  if (!(opacity > 0)) {
    ++drewNothing["elements of opacity 0"];
    if (boxStarts_.empty()) return;
    geometryOnly_ = true;
  }
  if (style.transformed)
    placement.toRoot = TransformAboutOrigin(element, style, placement).Then(parent.toRoot);
  if (style.transformUnreadable) ++approximations[kUnreadableTransformPhrase];
  if (!clipMode_ && style.filtered) ++approximations["filters not applied"];
  const std::size_t first = areas.size();
  DrawContent(element, style, placement);
  if (!geometryOnly_) {
    ApplyClipPath(style, placement, first);
    if (!clipMode_) ApplyMask(style, placement, first);
    if (opacity < 1) FlattenGroup(first, opacity);
  }
  geometryOnly_ = outerGeometryOnly;
}

void FullSvgWalk::DrawContent(const TiXmlElement& element, const ComputedStyle& style,
                              const Placement& placement) {
  // Compared as a view, length first: asked of every element, up to a dozen names each.
  const std::string_view name = element.ValueStr();
  // A clip is made of shapes, text and uses of them alone: renderers clip to nothing for a
  // group, a switch or a nested viewport inside a clipPath.
  if (clipMode_ && !IsClipShape(name) && name != "use") return;
  if (name == "g" || name == "a") return DrawChildren(element, style, placement);
  if (name == "switch") return DrawSwitch(element, style, placement);
  if (name == "use") return DrawUse(element, style, placement);
  if (name == "svg") return DrawViewport(element, style, placement, &element);
  if (name == "path" || IsBasicShape(name)) return DrawShape(element, style, placement);
  if (name == "text") return DrawText(element, style, placement);
  if (name == "flowRoot") return DrawFlowedText(element, style, placement);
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
  inside.viewport = ViewportSize{rect.width, rect.height, outer.fontSize};
  Affine toViewport = Translation(rect.x, rect.y);
  ViewBox box;
  const char* viewBox = element.Attribute("viewBox");
  if (viewBox != nullptr && ParseViewBox(viewBox, box)) {
    if (!(box.width > 0 && box.height > 0)) return;
    AspectRatio ratio;
    if (const char* text = element.Attribute("preserveAspectRatio")) ParseAspectRatio(text, ratio);
    toViewport = ViewBoxTransform(box, ratio, rect);
    inside.viewport = ViewportSize{box.width, box.height, outer.fontSize};
  }
  inside.toRoot = toViewport.Then(placement.toRoot);
  const std::size_t first = areas.size();
  DrawChildren(element, style, inside);
  if (!style.overflowClips) return;
  bool inRange;
  const FixedOutline clip =
      RectangleArea(rect.x, rect.y, rect.width, rect.height, placement.toRoot, inRange);
  if (inRange) ClipAreasFrom(first, clip);
}

void FullSvgWalk::AddArea(FixedOutline area, const Paint& paint, double opacity) {
  PaintedArea painted{std::move(area), paint.colour};
  if (!clipMode_) {
    painted.alpha = opacity;
    if (paint.approximated) {
      ++approximations["gradients and patterns drawn in one colour"];
      painted.approximatedColour = true;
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

}  // namespace korvane
