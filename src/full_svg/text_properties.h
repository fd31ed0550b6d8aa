// The text properties as rows of the property table: each reader takes a value (trimmed, no
// CSS-wide keyword) into the element's text style, each copier its computed value.
#pragma once

#include <string_view>

#include "full_svg/style.h"
#include "full_svg/style_properties.h"

namespace korvane {

// Copies the one text field that `Path` reaches (a member of the text style, then of that
// member, ...): the copier of every text property that computes to a single field.
template <auto... Path>
void CopyTextField(const ComputedStyle& from, ComputedStyle& to) {
  // clang-format off
  (to.text .* ... .* Path) = (from.text .* ... .* Path);
  // clang-format on
}

bool ReadFontFamily(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontFamily(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontWeight(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadFontStyle(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadFontStretch(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadFontVariant(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadFontKerning(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadFontFeatureSettings(std::string_view value, const PropertyContext& context,
                             ComputedStyle& style);
bool ReadFont(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFont(const ComputedStyle& from, ComputedStyle& to);
bool ReadTextAnchor(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadLetterSpacing(std::string_view value, const PropertyContext& context,
                       ComputedStyle& style);
bool ReadWordSpacing(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadDirection(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadWritingMode(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadWhiteSpace(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyWhiteSpace(const ComputedStyle& from, ComputedStyle& to);
bool ReadDominantBaseline(std::string_view value, const PropertyContext& context,
                          ComputedStyle& style);
bool ReadAlignmentBaseline(std::string_view value, const PropertyContext& context,
                           ComputedStyle& style);
bool ReadBaselineShift(std::string_view value, const PropertyContext& context,
                       ComputedStyle& style);
bool ReadTextDecoration(std::string_view value, const PropertyContext& context,
                        ComputedStyle& style);
bool ReadLineHeight(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyLineHeight(const ComputedStyle& from, ComputedStyle& to);
bool ReadShapeInside(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadShapePadding(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadShapeSubtract(std::string_view value, const PropertyContext& context,
                       ComputedStyle& style);
bool ReadShapeMargin(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadInlineSize(std::string_view value, const PropertyContext& context, ComputedStyle& style);
bool ReadUnicodeBidi(std::string_view value, const PropertyContext& context, ComputedStyle& style);

}  // namespace korvane
