// The text properties as rows of the property table: each reader takes a value (trimmed, no
// CSS-wide keyword) into the element's text style, each copier its computed value.
#pragma once

#include <string_view>

#include "full_svg/style.h"
#include "full_svg/style_properties.h"

namespace korvane {

bool ReadFontFamily(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontFamily(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontWeight(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontWeight(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontStyle(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontStyle(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontStretch(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontStretch(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontVariant(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontVariant(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontKerning(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFontKerning(const ComputedStyle& from, ComputedStyle& to);
bool ReadFontFeatureSettings(std::string_view value, const PropertyContext& context,
                             ComputedStyle& style);
void CopyFontFeatureSettings(const ComputedStyle& from, ComputedStyle& to);
bool ReadFont(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyFont(const ComputedStyle& from, ComputedStyle& to);
bool ReadTextAnchor(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyTextAnchor(const ComputedStyle& from, ComputedStyle& to);
bool ReadLetterSpacing(std::string_view value, const PropertyContext& context,
                       ComputedStyle& style);
void CopyLetterSpacing(const ComputedStyle& from, ComputedStyle& to);
bool ReadWordSpacing(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyWordSpacing(const ComputedStyle& from, ComputedStyle& to);
bool ReadDirection(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyDirection(const ComputedStyle& from, ComputedStyle& to);
bool ReadWritingMode(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyWritingMode(const ComputedStyle& from, ComputedStyle& to);
bool ReadWhiteSpace(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyWhiteSpace(const ComputedStyle& from, ComputedStyle& to);
bool ReadDominantBaseline(std::string_view value, const PropertyContext& context,
                          ComputedStyle& style);
void CopyDominantBaseline(const ComputedStyle& from, ComputedStyle& to);
bool ReadAlignmentBaseline(std::string_view value, const PropertyContext& context,
                           ComputedStyle& style);
void CopyAlignmentBaseline(const ComputedStyle& from, ComputedStyle& to);
bool ReadBaselineShift(std::string_view value, const PropertyContext& context,
                       ComputedStyle& style);
void CopyBaselineShift(const ComputedStyle& from, ComputedStyle& to);
bool ReadTextDecoration(std::string_view value, const PropertyContext& context,
                        ComputedStyle& style);
void CopyTextDecoration(const ComputedStyle& from, ComputedStyle& to);
bool ReadLineHeight(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyLineHeight(const ComputedStyle& from, ComputedStyle& to);
bool ReadShapeInside(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyShapeInside(const ComputedStyle& from, ComputedStyle& to);
bool ReadShapePadding(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyShapePadding(const ComputedStyle& from, ComputedStyle& to);
bool ReadInlineSize(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyInlineSize(const ComputedStyle& from, ComputedStyle& to);
bool ReadUnicodeBidi(std::string_view value, const PropertyContext& context, ComputedStyle& style);
void CopyUnicodeBidi(const ComputedStyle& from, ComputedStyle& to);

}  // namespace korvane
