#include "full_svg/style.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "full_svg/colour_syntax.h"
#include "full_svg/element_index.h"
#include "full_svg/style_resolver_sheets.h"
#include "full_svg/style_sheet.h"
#include "full_svg/style_text.h"
#include "full_svg/style_values.h"

namespace korvane {

namespace {

bool IsCssStyleSheet(const TiXmlElement& style) {
  const char* type = style.Attribute("type");
  return type == nullptr || TrimCssSpaces(type).empty() ||
         EqualsIgnoringCase(TrimCssSpaces(type), "text/css");
}

// The text of a <style> element, its CDATA sections included.
std::string StyleText(const TiXmlElement& style) {
  std::string text;
  for (const TiXmlNode* child = style.FirstChild(); child != nullptr; child = child->NextSibling())
    if (const TiXmlText* part = child->ToText()) text += part->ValueStr();
  return text;
}

// Every element of the document in document order, without recursion.
template <typename Visit>
void VisitDocument(const TiXmlElement& root, Visit visit) {
  std::vector<const TiXmlElement*> pending{&root};
  while (!pending.empty()) {
    const TiXmlElement* element = pending.back();
    pending.pop_back();
    visit(*element);
    const std::size_t before = pending.size();
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.push_back(child);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(before), pending.end());
  }
}

double PercentBase(StyleProperty property, const ViewportSize& viewport) {
  if (property == StyleProperty::kStrokeWidth || property == StyleProperty::kStrokeDasharray ||
      property == StyleProperty::kStrokeDashoffset)
    return std::hypot(viewport.width, viewport.height) / std::sqrt(2.0);
  return 0;
}

bool IsInherited(StyleProperty property) {
  return property != StyleProperty::kDisplay && property != StyleProperty::kOpacity &&
         property != StyleProperty::kClipPath && property != StyleProperty::kMask &&
         property != StyleProperty::kStopColor && property != StyleProperty::kStopOpacity;
}

void CopyProperty(StyleProperty property, const ComputedStyle& from, ComputedStyle& to) {
  switch (property) {
    case StyleProperty::kFill:
      to.fill = from.fill;
      break;
    case StyleProperty::kFillOpacity:
      to.fillOpacity = from.fillOpacity;
      break;
    case StyleProperty::kFillRule:
      to.fillRule = from.fillRule;
      break;
    case StyleProperty::kStroke:
      to.stroke = from.stroke;
      break;
    case StyleProperty::kStrokeWidth:
      to.strokeWidth = from.strokeWidth;
      break;
    case StyleProperty::kStrokeLinejoin:
      to.lineJoin = from.lineJoin;
      break;
    case StyleProperty::kStrokeLinecap:
      to.lineCap = from.lineCap;
      break;
    case StyleProperty::kStrokeMiterlimit:
      to.miterLimit = from.miterLimit;
      break;
    case StyleProperty::kStrokeDasharray:
      to.dashArray = from.dashArray;
      break;
    case StyleProperty::kStrokeDashoffset:
      to.dashOffset = from.dashOffset;
      break;
    case StyleProperty::kStrokeOpacity:
      to.strokeOpacity = from.strokeOpacity;
      break;
    case StyleProperty::kOpacity:
      to.opacity = from.opacity;
      break;
    case StyleProperty::kClipPath:
      to.clipPath = from.clipPath;
      break;
    case StyleProperty::kClipRule:
      to.clipRule = from.clipRule;
      break;
    case StyleProperty::kMask:
      to.mask = from.mask;
      break;
    case StyleProperty::kDisplay:
      to.displayed = from.displayed;
      break;
    case StyleProperty::kVisibility:
      to.visible = from.visible;
      break;
    case StyleProperty::kColor:
      to.color = from.color;
      to.colorAlpha = from.colorAlpha;
      break;
    case StyleProperty::kStopColor:
    case StyleProperty::kStopOpacity:
      break;
  }
}

// inherit, initial and unset, which every property takes. False for any other value.
bool ApplyCssWideKeyword(StyleProperty property, std::string_view value,
                         const ComputedStyle& parent, ComputedStyle& style) {
  const bool inherit = EqualsIgnoringCase(value, "inherit");
  const bool initial = EqualsIgnoringCase(value, "initial");
  const bool unset = EqualsIgnoringCase(value, "unset");
  if (!inherit && !initial && !unset) return false;
  if (inherit || (unset && IsInherited(property)))
    CopyProperty(property, parent, style);
  else
    CopyProperty(property, ComputedStyle{}, style);
  return true;
}

bool ParseFillRule(std::string_view value, FillRule& rule) {
  if (EqualsIgnoringCase(value, "nonzero"))
    rule = FillRule::kNonZero;
  else if (EqualsIgnoringCase(value, "evenodd"))
    rule = FillRule::kEvenOdd;
  else
    return false;
  return true;
}

bool ParseLineJoin(std::string_view value, LineJoin& join) {
  // miter-clip and arcs are SVG 2 joins that renderers without them draw as miter.
  if (EqualsIgnoringCase(value, "miter") || EqualsIgnoringCase(value, "miter-clip") ||
      EqualsIgnoringCase(value, "arcs"))
    join = LineJoin::kMiter;
  else if (EqualsIgnoringCase(value, "round"))
    join = LineJoin::kRound;
  else if (EqualsIgnoringCase(value, "bevel"))
    join = LineJoin::kBevel;
  else
    return false;
  return true;
}

bool ParseLineCap(std::string_view value, LineCap& cap) {
  if (EqualsIgnoringCase(value, "butt"))
    cap = LineCap::kButt;
  else if (EqualsIgnoringCase(value, "round"))
    cap = LineCap::kRound;
  else if (EqualsIgnoringCase(value, "square"))
    cap = LineCap::kSquare;
  else
    return false;
  return true;
}

// clip-path and mask: a local reference, or none. Shapes and external files are not read.
bool ParseReference(std::string_view value, std::string& reference) {
  if (EqualsIgnoringCase(value, "none")) {
    reference.clear();
    return true;
  }
  if (ReferencedId(std::string(value)).empty()) return false;
  reference = std::string(value);
  return true;
}

bool ParseVisibility(std::string_view value, bool& visible) {
  if (EqualsIgnoringCase(value, "visible"))
    visible = true;
  else if (EqualsIgnoringCase(value, "hidden") || EqualsIgnoringCase(value, "collapse"))
    visible = false;
  else
    return false;
  return true;
}

bool ParseNonNegativeLength(std::string_view value, double base, double& length) {
  double parsed = 0;
  if (!ParseLength(value, base, parsed) || parsed < 0) return false;
  length = parsed;
  return true;
}

bool ParseMiterLimit(std::string_view value, double& limit) {
  double parsed = 0;
  value = TrimCssSpaces(value);
  if (!ScanCssNumber(value, parsed) || !value.empty() || parsed < 1) return false;
  limit = parsed;
  return true;
}

// A currentColor paint takes the element's own colour, whichever element declared it.
void FollowCurrentColour(Paint& paint, const ComputedStyle& style) {
  if (!paint.currentColour) return;
  paint.colour = style.color;
  paint.alpha = style.colorAlpha;
  paint.painted = style.colorAlpha > 0;
}

struct DocumentParts {
  StyleSheet sheet;
  std::vector<const TiXmlElement*> gradients;
  std::vector<const TiXmlElement*> patterns;
};

DocumentParts FindDocumentParts(const TiXmlElement& root) {
  DocumentParts parts;
  VisitDocument(root, [&](const TiXmlElement& element) {
    if (element.ValueStr() == "style" && IsCssStyleSheet(element))
      ParseStyleSheet(StyleText(element), parts.sheet);
    else if (IsGradientElement(element))
      parts.gradients.push_back(&element);
    else if (IsPatternElement(element))
      parts.patterns.push_back(&element);
  });
  return parts;
}

}  // namespace

StyleResolver::StyleResolver(const TiXmlElement& root, const ElementIndex& index) : index_(index) {
  DocumentParts parts = FindDocumentParts(root);
  sheets_ = std::make_unique<Sheets>(std::move(parts.sheet), index_);
  // Gradients first: pattern content may be painted with one.
  Sheets::PaintMemo byStopOwner;
  for (const TiXmlElement* gradient : parts.gradients)
    sheets_->paintServers[gradient] = sheets_->GradientPaint(*gradient, byStopOwner);
  Sheets::PaintMemo byContentOwner;
  for (const TiXmlElement* pattern : parts.patterns)
    sheets_->paintServers[pattern] = sheets_->PatternPaint(*pattern, byContentOwner);
}

StyleResolver::~StyleResolver() = default;

void StyleResolver::Sheets::ApplyValue(StyleProperty property, std::string_view value,
                                       const ComputedStyle& parent, const ViewportSize& viewport,
                                       ComputedStyle& style) const {
  value = TrimCssSpaces(value);
  if (ApplyCssWideKeyword(property, value, parent, style)) return;
  const double base = PercentBase(property, viewport);
  bool valid = false;
  switch (property) {
    case StyleProperty::kFill: {
      const Paint paint = ResolvePaint(value, valid);
      if (valid) style.fill = paint;
      break;
    }
    case StyleProperty::kStroke: {
      const Paint paint = ResolvePaint(value, valid);
      if (valid) style.stroke = paint;
      break;
    }
    case StyleProperty::kFillOpacity:
      ParseFraction(value, style.fillOpacity);
      break;
    case StyleProperty::kStrokeOpacity:
      ParseFraction(value, style.strokeOpacity);
      break;
    case StyleProperty::kOpacity:
      ParseFraction(value, style.opacity);
      break;
    case StyleProperty::kFillRule:
      ParseFillRule(value, style.fillRule);
      break;
    case StyleProperty::kClipRule:
      ParseFillRule(value, style.clipRule);
      break;
    case StyleProperty::kStrokeWidth:
      ParseNonNegativeLength(value, base, style.strokeWidth);
      break;
    case StyleProperty::kStrokeLinejoin:
      ParseLineJoin(value, style.lineJoin);
      break;
    case StyleProperty::kStrokeLinecap:
      ParseLineCap(value, style.lineCap);
      break;
    case StyleProperty::kStrokeMiterlimit:
      ParseMiterLimit(value, style.miterLimit);
      break;
    case StyleProperty::kStrokeDasharray:
      ParseDashArray(value, base, style.dashArray);
      break;
    case StyleProperty::kStrokeDashoffset:
      ParseLength(value, base, style.dashOffset);
      break;
    case StyleProperty::kClipPath:
      ParseReference(value, style.clipPath);
      break;
    case StyleProperty::kMask:
      ParseReference(value, style.mask);
      break;
    case StyleProperty::kDisplay:
      style.displayed = !EqualsIgnoringCase(value, "none");
      break;
    case StyleProperty::kVisibility:
      ParseVisibility(value, style.visible);
      break;
    case StyleProperty::kColor:
      // color: currentColor is the inherited colour.
      if (EqualsIgnoringCase(value, "currentcolor"))
        CopyProperty(property, parent, style);
      else
        ParseColourText(value, style.color, style.colorAlpha);
      break;
    case StyleProperty::kStopColor:
    case StyleProperty::kStopOpacity:
      break;
  }
}

ComputedStyle StyleResolver::Sheets::Compute(const TiXmlElement& element,
                                             const ComputedStyle& parent,
                                             const ViewportSize& viewport) const {
  ComputedStyle style = parent;
  const ComputedStyle initial;
  for (const StyleProperty property : {StyleProperty::kDisplay, StyleProperty::kOpacity,
                                       StyleProperty::kClipPath, StyleProperty::kMask})
    CopyProperty(property, initial, style);
  DeclarationBlock styleAttribute;
  std::vector<CascadedValue> values;
  cascade.Collect(element, styleAttribute, values);
  // color first: currentColor and the fallbacks after paint references depend on it.
  for (const CascadedValue& value : values)
    if (value.property == StyleProperty::kColor)
      ApplyValue(value.property, value.value, parent, viewport, style);
  for (const CascadedValue& value : values)
    if (value.property != StyleProperty::kColor)
      ApplyValue(value.property, value.value, parent, viewport, style);
  FollowCurrentColour(style.fill, style);
  FollowCurrentColour(style.stroke, style);
  return style;
}

ComputedStyle StyleResolver::Compute(const TiXmlElement& element, const ComputedStyle& parent,
                                     const ViewportSize& viewport) const {
  return sheets_->Compute(element, parent, viewport);
}

}  // namespace korvane
