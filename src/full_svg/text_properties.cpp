#include "full_svg/text_properties.h"

#include "full_svg/style_text.h"
#include "full_svg/style_values.h"
#include "full_svg/text_style.h"

namespace korvane {

bool ReadFontFamily(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  if (!ParseFontFamily(value, style.text.font.families)) return false;
  style.text.familyGiven = true;
  return true;
}
void CopyFontFamily(const ComputedStyle& from, ComputedStyle& to) {
  to.text.font.families = from.text.font.families;
  to.text.familyGiven = from.text.familyGiven;
}

bool ReadFontWeight(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  return ParseFontWeight(value, context.parent.text.font.weight, style.text.font.weight);
}

bool ReadFontStyle(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseFontStyle(value, style.text.font.slant);
}

bool ReadFontStretch(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseFontStretch(value, style.text.font.stretch);
}

// Of the variants only small capitals change which glyphs are drawn.
bool ReadFontVariant(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  if (EqualsIgnoringCase(value, "normal") || EqualsIgnoringCase(value, "none"))
    style.text.smallCaps = false;
  else if (EqualsIgnoringCase(value, "small-caps"))
    style.text.smallCaps = true;
  else
    return false;
  return true;
}

bool ReadFontKerning(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  if (EqualsIgnoringCase(value, "auto") || EqualsIgnoringCase(value, "normal"))
    style.text.kerning = true;
  else if (EqualsIgnoringCase(value, "none"))
    style.text.kerning = false;
  else
    return false;
  return true;
}

bool ReadFontFeatureSettings(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  style.text.featureSettings = EqualsIgnoringCase(value, "normal") ? "" : std::string(value);
  return true;
}

// The shorthand's size is read as font-size reads it, against the parent's size.
bool ReadFont(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  TextStyle text = style.text;
  std::string size;
  if (!ParseFontShorthand(value, context.parent.text.font.weight, text, size)) return false;
  if (!PropertyRowOf(StyleProperty::kFontSize).parse(size, context, style)) return false;
  text.familyGiven = true;
  text.sizeGiven = true;
  style.text = text;
  return true;
}
void CopyFont(const ComputedStyle& from, ComputedStyle& to) {
  to.text.font = from.text.font;
  to.fontSize = from.fontSize;
  to.text.smallCaps = from.text.smallCaps;
  to.text.familyGiven = from.text.familyGiven;
  to.text.sizeGiven = from.text.sizeGiven;
}

bool ReadTextAnchor(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseTextAnchor(value, style.text.anchor);
}

// Spacing in em is of the element's own font size, which is computed before it.
bool ReadLetterSpacing(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseSpacing(value, style.fontSize, style.text.letterSpacing);
}

bool ReadWordSpacing(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseSpacing(value, style.fontSize, style.text.wordSpacing);
}

bool ReadDirection(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  if (EqualsIgnoringCase(value, "ltr"))
    style.text.rightToLeft = false;
  else if (EqualsIgnoringCase(value, "rtl"))
    style.text.rightToLeft = true;
  else
    return false;
  return true;
}

bool ReadWritingMode(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseWritingMode(value, style.text.writingMode);
}

bool ReadWhiteSpace(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  if (!ParseWhiteSpace(value, style.text.whiteSpace)) return false;
  style.text.whiteSpaceSet = true;
  return true;
}
void CopyWhiteSpace(const ComputedStyle& from, ComputedStyle& to) {
  to.text.whiteSpace = from.text.whiteSpace;
  to.text.whiteSpaceSet = from.text.whiteSpaceSet;
}

bool ReadDominantBaseline(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseBaseline(value, style.text.dominantBaseline);
}

bool ReadAlignmentBaseline(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseBaseline(value, style.text.alignmentBaseline);
}

// Percentages are of the line height, which for SVG text is the font size.
bool ReadBaselineShift(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseBaselineShift(value, style.fontSize, style.text.baselineShift);
}

bool ReadTextDecoration(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseTextDecoration(value, style.text.decoration);
}

bool ReadLineHeight(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseLineHeight(value, style.fontSize, style.text);
}
void CopyLineHeight(const ComputedStyle& from, ComputedStyle& to) {
  to.text.lineHeight = from.text.lineHeight;
  to.text.lineHeightIsFactor = from.text.lineHeightIsFactor;
}

bool ReadShapeInside(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseShapeInside(value, style.text.shapeInside);
}

bool ReadShapeSubtract(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  return ParseShapeInside(value, style.text.shapeSubtract);
}

namespace {

bool ReadShapeDistance(std::string_view value, const PropertyContext& context, double& distance) {
  double read = 0;
  if (!ParseLength(value, context.percentageBase, context.fontSize, read) || read < 0) return false;
  distance = read;
  return true;
}

}  // namespace

bool ReadShapePadding(std::string_view value, const PropertyContext& context,
                      ComputedStyle& style) {
  return ReadShapeDistance(value, context, style.text.shapePadding);
}

bool ReadShapeMargin(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  return ReadShapeDistance(value, context, style.text.shapeMargin);
}

// auto (no wrapping) is kept as zero.
bool ReadInlineSize(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  if (EqualsIgnoringCase(value, "auto")) {
    style.text.inlineSize = 0;
    return true;
  }
  double size = 0;
  if (!ParseLength(value, context.percentageBase, context.fontSize, size) || size < 0) return false;
  style.text.inlineSize = size;
  return true;
}

bool ReadUnicodeBidi(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  constexpr std::pair<std::string_view, UnicodeBidi> kValues[] = {
      {"normal", UnicodeBidi::kNormal},
      {"embed", UnicodeBidi::kEmbed},
      {"isolate", UnicodeBidi::kIsolate},
      {"bidi-override", UnicodeBidi::kBidiOverride},
      {"isolate-override", UnicodeBidi::kIsolateOverride},
      {"plaintext", UnicodeBidi::kPlaintext},
  };
  for (const auto& [name, bidi] : kValues)
    if (EqualsIgnoringCase(value, name)) {
      style.text.unicodeBidi = bidi;
      return true;
    }
  return false;
}

}  // namespace korvane
