#include "full_svg/style.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "full_svg/colour_syntax.h"
#include "full_svg/element_index.h"
#include "full_svg/element_visit.h"
#include "full_svg/style_properties.h"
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

// inherit, initial and unset, which every property takes. False for any other value.
bool ApplyCssWideKeyword(const PropertyRow& row, std::string_view value,
                         const PropertyContext& context, ComputedStyle& style) {
  const bool inherit = EqualsIgnoringCase(value, "inherit");
  const bool initial = EqualsIgnoringCase(value, "initial");
  const bool unset = EqualsIgnoringCase(value, "unset");
  if (!inherit && !initial && !unset) return false;
  if (inherit || (unset && row.inherited))
    row.copy(context.parent, style);
  else
    row.parse(row.initial, context, style);
  return true;
}

bool IsSetByFontShorthand(StyleProperty property) {
  using P = StyleProperty;
  return property == P::kFontSize || property == P::kFontFamily || property == P::kFontWeight ||
         property == P::kFontStyle || property == P::kFontStretch || property == P::kFontVariant;
}

bool IsReadFirst(StyleProperty property) {
  return property == StyleProperty::kColor || property == StyleProperty::kFontSize ||
         property == StyleProperty::kFont;
}

// The user agent's sheet: these elements establish a viewport that cuts its content.
bool ClipsOverflowInitially(const TiXmlElement& element) {
  const std::string_view name = element.ValueStr();
  return name == "svg" || name == "symbol" || name == "marker" || name == "pattern";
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
  for (const TiXmlElement* gradient : parts.gradients) {
    Paint paint = sheets_->GradientPaint(*gradient, byStopOwner);
    // A gradient of one colour throughout is that colour; any other is drawn in bands.
    if (paint.painted && paint.approximated) paint.gradient = sheets_->KeepGradient(*gradient);
    sheets_->paintServers[gradient] = paint;
  }
  Sheets::PaintMemo byContentOwner;
  for (const TiXmlElement* pattern : parts.patterns)
    sheets_->paintServers[pattern] = sheets_->PatternPaint(*pattern, byContentOwner);
}

StyleResolver::~StyleResolver() = default;

bool StyleResolver::Sheets::ApplyValue(StyleProperty property, std::string_view value,
                                       const ComputedStyle& parent, const ViewportSize& viewport,
                                       ComputedStyle& style) const {
  const PropertyRow& row = PropertyRowOf(property);
  // em in font-size is the inherited size; in every other property the element's own.
  const double fontSize = property == StyleProperty::kFontSize ? parent.fontSize : style.fontSize;
  const PropertyContext context{parent, PercentageBaseLength(row.percentageBase, viewport, parent),
                                fontSize, *this};
  value = TrimCssSpaces(value);
  if (ApplyCssWideKeyword(row, value, context, style)) return true;
  return row.parse(value, context, style);
}

ComputedStyle StyleResolver::Sheets::Compute(const TiXmlElement& element,
                                             const ComputedStyle& parent,
                                             const ViewportSize& viewport) const {
  ComputedStyle style = parent;
  for (const PropertyRow& row : PropertyRows())
    if (!row.inherited) row.copy(initial, style);
  style.overflowClips = ClipsOverflowInitially(element);
  DeclarationBlock styleAttribute;
  std::vector<CascadedValue> values;
  cascade.Collect(element, styleAttribute, values);
  // The last valid value of a property read whole wins, so those are read from the end and
  // each stops at its first valid value: a sheet that sets fill or font-size thousands of
  // times over for every element would otherwise be read that many times for each of them.
  std::array<bool, kStylePropertyCount> settled{};
  // The font shorthand sets its longhands where it stands in the cascade: one declared before
  // the last valid shorthand is reset by it, one after it wins over it.
  std::size_t shorthandAt = 0;  // one past the last valid font shorthand
  for (std::size_t at = values.size(); at-- > 0;)
    if (values[at].property == StyleProperty::kFont &&
        ApplyValue(StyleProperty::kFont, values[at].value, parent, viewport, style)) {
      shorthandAt = at + 1;
      break;
    }
  const auto readFromTheEnd = [&](auto wanted) {
    for (std::size_t at = values.size(); at-- > 0;) {
      const CascadedValue& value = values[at];
      const std::size_t index = static_cast<std::size_t>(value.property);
      if (settled[index] || !wanted(value.property)) continue;
      if (at < shorthandAt && IsSetByFontShorthand(value.property)) continue;
      settled[index] = ApplyValue(value.property, value.value, parent, viewport, style);
    }
  };
  const auto readInOrder = [&](auto wanted) {
    for (const CascadedValue& value : values)
      if (wanted(value.property)) ApplyValue(value.property, value.value, parent, viewport, style);
  };
  // font-size first (after the shorthand, which sets it too), then color: em lengths,
  // currentColor and the fallbacks after paint references depend on them.
  readFromTheEnd([](StyleProperty property) { return property == StyleProperty::kFontSize; });
  readInOrder([](StyleProperty property) { return property == StyleProperty::kColor; });
  readFromTheEnd([](StyleProperty property) {
    return !IsReadFirst(property) && LastValidValueWins(property);
  });
  readInOrder([](StyleProperty property) {
    return !IsReadFirst(property) && !LastValidValueWins(property);
  });
  FollowCurrentColour(style.fill, style);
  FollowCurrentColour(style.stroke, style);
  return style;
}

const std::vector<double>& DashArray(const ComputedStyle& style) {
  static const std::vector<double> kSolid;
  return style.dashArray != nullptr ? *style.dashArray : kSolid;
}

ComputedStyle StyleResolver::Compute(const TiXmlElement& element, const ComputedStyle& parent,
                                     const ViewportSize& viewport) const {
  return sheets_->Compute(element, parent, viewport);
}

}  // namespace korvane
