// Paint servers in one colour: gradients by the mean of their stops, patterns by their
// fallback or their first painted shape, and the paint references that name them.
#include <tinyxml.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "full_svg/colour_syntax.h"
#include "full_svg/element_index.h"
#include "full_svg/style_resolver_sheets.h"
#include "full_svg/style_selector.h"
#include "full_svg/style_text.h"
#include "full_svg/style_values.h"

namespace korvane {

namespace {

// A gradient or pattern that takes its stops or content from another names it by href;
// chains longer than this are cut (no drawing program writes them, a hostile file might).
constexpr int kMaxReferenceHops = 64;

bool IsShapeElement(const TiXmlElement& element) {
  const std::string& name = element.ValueStr();
  return name == "rect" || name == "circle" || name == "ellipse" || name == "path" ||
         name == "polygon" || name == "polyline";
}

bool HasContent(const TiXmlElement& element) {
  return element.FirstChildElement() != nullptr;
}

// The element of a chain, starting at start and following href to elements of the same
// kind, that first satisfies hasOwn; null when none does within the hop limit or a cycle.
template <typename IsKind, typename HasOwn>
const TiXmlElement* FollowReferences(const TiXmlElement& start, const ElementIndex& index,
                                     IsKind isKind, HasOwn hasOwn) {
  const TiXmlElement* current = &start;
  for (int hop = 0; current != nullptr && hop < kMaxReferenceHops; ++hop) {
    if (hasOwn(*current)) return current;
    const char* href = HrefOf(*current);
    if (href == nullptr) return nullptr;
    const TiXmlElement* next = index.Find(href);
    if (next == nullptr || next == current || !isKind(*next)) return nullptr;
    current = next;
  }
  return nullptr;
}

}  // namespace

bool IsGradientElement(const TiXmlElement& element) {
  const std::string_view name = element.ValueStr();
  return name == "linearGradient" || name == "radialGradient";
}

bool IsPatternElement(const TiXmlElement& element) {
  return std::string_view(element.ValueStr()) == "pattern";
}

const TiXmlElement* StyleResolver::Sheets::StopOwner(const TiXmlElement& gradient) const {
  const auto hasStops = [](const TiXmlElement& element) {
    return element.FirstChildElement("stop") != nullptr;
  };
  return FollowReferences(gradient, index, IsGradientElement, hasStops);
}

std::vector<GradientStop> StyleResolver::Sheets::ReadStops(const TiXmlElement& owner) const {
  std::vector<GradientStop> stops;
  for (const TiXmlElement* stop = owner.FirstChildElement("stop"); stop != nullptr;
       stop = stop->NextSiblingElement("stop"))
    stops.push_back(ReadStop(*stop, stops.empty() ? 0 : stops.back().offset));
  return stops;
}

Paint StyleResolver::Sheets::GradientPaint(const TiXmlElement& gradient,
                                           PaintMemo& byStopOwner) const {
  const TiXmlElement* owner = StopOwner(gradient);
  if (owner == nullptr) return Paint{};
  const auto known = byStopOwner.find(owner);
  if (known != byStopOwner.end()) return known->second;
  return byStopOwner[owner] = MeanGradientPaint(ReadStops(*owner));
}

GradientStop StyleResolver::Sheets::ReadStop(const TiXmlElement& stop,
                                             double previousOffset) const {
  GradientStop read;
  double offset = 0;
  if (const char* text = stop.Attribute("offset")) ParseFraction(text, offset);
  read.offset = std::max(offset, previousOffset);
  DeclarationBlock styleAttribute;
  std::vector<CascadedValue> values;
  cascade.Collect(stop, styleAttribute, values);
  double colourAlpha = 1;
  for (const CascadedValue& value : values) {
    if (value.property == StyleProperty::kStopOpacity) {
      ParseFraction(value.value, read.opacity);
    } else if (value.property == StyleProperty::kStopColor) {
      const std::string_view text = TrimCssSpaces(value.value);
      if (EqualsIgnoringCase(text, "currentcolor"))
        read.colour = InheritedColour(stop, colourAlpha);
      else
        ParseColourText(text, read.colour, colourAlpha);
    }
  }
  read.opacity *= colourAlpha;
  return read;
}

Rgb StyleResolver::Sheets::InheritedColour(const TiXmlElement& element, double& alpha) const {
  DeclarationBlock styleAttribute;
  std::vector<CascadedValue> values;
  for (const TiXmlElement* current = &element; current != nullptr;
       current = ParentElement(*current)) {
    cascade.Collect(*current, styleAttribute, values);
    bool found = false;
    Rgb colour;
    for (const CascadedValue& value : values)
      if (value.property == StyleProperty::kColor && ParseColourText(value.value, colour, alpha))
        found = true;
    if (found) return colour;
  }
  alpha = 1;
  return Rgb{};
}

// A pattern in one colour: the fallback written after its url when there is one (see
// ResolvePaint), or else the fill of the first painted shape of its content, its tiling
// and the rest of its content left out.
Paint StyleResolver::Sheets::PatternPaint(const TiXmlElement& pattern,
                                          PaintMemo& byContentOwner) const {
  Paint paint;
  paint.approximated = true;
  const TiXmlElement* owner = FollowReferences(pattern, index, IsPatternElement, HasContent);
  if (owner == nullptr) return paint;
  const auto known = byContentOwner.find(owner);
  if (known != byContentOwner.end()) return known->second;
  std::vector<std::pair<const TiXmlElement*, ComputedStyle>> pending;
  pending.emplace_back(owner, Compute(*owner, ComputedStyle{}, ViewportSize{}));
  while (!pending.empty()) {
    const auto [element, style] = std::move(pending.back());
    pending.pop_back();
    if (!style.displayed) continue;
    if (element != owner && IsShapeElement(*element)) {
      if (style.visible && style.fill.painted) {
        paint.painted = true;
        paint.colour = style.fill.colour;
        paint.alpha = style.fill.alpha;
        break;
      }
      continue;
    }
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      children.push_back(child);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      pending.emplace_back(*child, Compute(**child, style, ViewportSize{}));
  }
  return byContentOwner[owner] = paint;
}

Paint StyleResolver::Sheets::ResolvePaint(const std::string_view text, bool& valid) const {
  PaintValue value;
  valid = ParsePaintValue(text, value);
  if (!valid || !value.isReference) return value.direct;
  const TiXmlElement* server =
      value.referenceId.empty() ? nullptr : index.Find("#" + value.referenceId);
  const auto found = server == nullptr ? paintServers.end() : paintServers.find(server);
  if (found == paintServers.end()) return value.hasFallback ? value.direct : Paint{};
  if (!IsPatternElement(*server)) return found->second;
  // A pattern is tiled, its content's own opacities kept; its one colour (the fallback when
  // there is one) stands for it only where the tiles would be too many to draw.
  if (FollowReferences(*server, index, IsPatternElement, HasContent) == nullptr) return Paint{};
  Paint pattern;
  pattern.painted = true;
  pattern.colour = value.hasFallback ? value.direct.colour : found->second.colour;
  pattern.pattern = server;
  return pattern;
}

}  // namespace korvane
