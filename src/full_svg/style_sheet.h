// Style sheets and declaration lists: the text of <style> elements and of style attributes
// turned into rules. Every scan is one pass over the text, and nothing recurses on its
// nesting, so that a hostile sheet (huge, deeply nested braces, unterminated comments or
// strings) costs its length and no more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "full_svg/style_selector.h"

namespace korvane {

// The properties the reader uses; the others are dropped while reading. Each has its row in
// style_properties.cpp, in this order.
enum class StyleProperty {
  kFill,
  kFillOpacity,
  kFillRule,
  kStroke,
  kStrokeWidth,
  kStrokeLinejoin,
  kStrokeLinecap,
  kStrokeMiterlimit,
  kStrokeDasharray,
  kStrokeDashoffset,
  kStrokeOpacity,
  kOpacity,
  kClipPath,
  kClipRule,
  kMask,
  kDisplay,
  kVisibility,
  kColor,
  kStopColor,
  kStopOpacity,
  kOverflow,
  kTransform,
  kMarkerStart,
  kMarkerMid,
  kMarkerEnd,
  kMarker,
  kPaintOrder,
  kFilter,
  kFontSize,
  kFontFamily,
  kFontWeight,
  kFontStyle,
  kFontStretch,
  kFontVariant,
  kFontKerning,
  kFontFeatureSettings,
  kFont,
  kTextAnchor,
  kLetterSpacing,
  kWordSpacing,
  kDirection,
  kWritingMode,
  kWhiteSpace,
  kDominantBaseline,
  kAlignmentBaseline,
  kBaselineShift,
  kTextDecoration,
  kLineHeight,
  kShapeInside,
  kShapePadding,
  kShapeSubtract,
  kShapeMargin,
  kInlineSize,
  kUnicodeBidi,
  kTextOrientation,
  kGlyphOrientationVertical,
  kTextAlign,
  kTransformOrigin,
  kTransformBox,
};
constexpr std::size_t kStylePropertyCount =
    static_cast<std::size_t>(StyleProperty::kTransformBox) + 1;

// The property of a name in lower case, as presentation attributes and (lowered) style
// declarations write it.
bool LookUpStyleProperty(std::string_view name, StyleProperty& property);

// False for a property that only style sheets and style attributes set.
bool IsPresentationAttribute(StyleProperty property);

struct Declaration {
  StyleProperty property = StyleProperty::kFill;
  std::string value;
  bool important = false;
};
using DeclarationBlock = std::vector<Declaration>;

struct StyleRule {
  Selector selector;
  std::size_t order = 0;  // source order over all sheets of the document
  std::size_t block = 0;  // index into StyleSheet::blocks, shared by a grouped selector
};

struct StyleSheet {
  std::vector<DeclarationBlock> blocks;
  std::vector<StyleRule> rules;
};

// The text without its comments; an unterminated comment runs to the end.
std::string RemoveCssComments(std::string_view text);

// Appends the declarations of known properties in "name: value; ..." (comments removed).
void ParseDeclarations(std::string_view text, DeclarationBlock& block);

// Appends the rules of one sheet. At-rules (@media, @import, @font-face...) are passed over
// with their blocks, as are rules with an invalid selector or no known property.
void ParseStyleSheet(std::string_view text, StyleSheet& sheet);

}  // namespace korvane
