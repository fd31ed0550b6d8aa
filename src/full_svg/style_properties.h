// The presentation properties the full reading knows, one row each: how a property's value is
// read, whether it is inherited, what its initial value is and what its percentages are of.
// The cascade, the CSS-wide keywords and the reset of properties that are not inherited all
// work from these rows, so that a new property is a new row (and its field in ComputedStyle).
#pragma once

#include <cstddef>
#include <string_view>

#include "full_svg/style.h"
#include "full_svg/style_sheet.h"

namespace korvane {

// Resolves url() paints against the document's paint servers; the style resolver is one.
class PaintResolver {
 public:
  // valid is false for a value that is no paint at all.
  virtual Paint ResolvePaint(std::string_view text, bool& valid) const = 0;

 protected:
  ~PaintResolver() = default;
};

// What a property's percentages are of.
enum class PercentageBase {
  kNone,
  kViewportDiagonal,  // the nearest viewport's diagonal over √2, as SVG measures stroke widths
  kParentFontSize,    // font-size: a percentage of the inherited size
};

// What a value is read against.
struct PropertyContext {
  const ComputedStyle& parent;
  double percentageBase;  // in user units, already taken from the row's PercentageBase
  double fontSize;        // what em is: the element's font size, or its parent's for font-size
  const PaintResolver& paints;
};

struct PropertyRow {
  const char* name;  // in lower case, as presentation attributes write it
  StyleProperty property;
  bool inherited;
  const char* initial;  // the initial value as CSS writes it
  PercentageBase percentageBase;
  // Reads a value (trimmed, no CSS-wide keyword) into style. False, and style untouched,
  // for a value the property cannot take, so that the declaration below it applies.
  bool (*parse)(std::string_view value, const PropertyContext& context, ComputedStyle& style);
  // Copies the property's computed value: inheritance, and the reset to the initial value of
  // a property that is not inherited. Properties held elsewhere (stop-color) copy nothing.
  void (*copy)(const ComputedStyle& from, ComputedStyle& to);
};

const PropertyRow& PropertyRowOf(StyleProperty property);

// Every row, in the order of StyleProperty.
struct PropertyRows {
  const PropertyRow* begin() const;
  const PropertyRow* end() const;
};

double PercentageBaseLength(PercentageBase base, const ViewportSize& viewport,
                            const ComputedStyle& parent);

// The properties whose last valid value in cascade order is their value, whatever came before
// it: read from the end, each stops at its first valid value.
bool LastValidValueWins(StyleProperty property);

// Whether value (untrimmed) is one that property takes; for the properties above only, whose
// validity depends on the text alone.
bool IsValidValue(StyleProperty property, std::string_view value);

}  // namespace korvane
