// Readers of the values of presentation properties, as the style attribute, the style sheets
// and the presentation attributes write them. Each is false for a value it cannot read, so
// that the declaration is dropped and the one below it in the cascade applies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "full_svg/style.h"

namespace korvane {

// A length with an optional unit (px, pt, pc, mm, cm, in, em, ex, %) in user units;
// percentages are of percentBase, em of fontSize and ex of half of it. CSS's grammar, for
// properties however they are set; geometry attributes have SVG's own (svg_values.h).
bool ParseLength(std::string_view text, double percentBase, double fontSize, double& length);

// A number or a percentage as a fraction ("50%" is 0.5), clamped to 0..1: opacities and
// gradient stop offsets.
bool ParseFraction(std::string_view text, double& fraction);

// A dash array ("none", or lengths separated by commas or blanks). Negative lengths or an
// all-zero pattern give the empty (solid) array; an odd count is repeated to an even one.
bool ParseDashArray(std::string_view text, double percentBase, double fontSize,
                    std::vector<double>& dashes);

// A paint as written: "none", a colour, "currentColor", or url(#id) with an optional
// fallback. The reference is resolved by the style resolver.
struct PaintValue {
  Paint direct;  // the paint itself, or the fallback behind a reference
  bool isReference = false;
  std::string referenceId;  // the id of url(#id); empty for url(file.svg#id), not followed
  bool hasFallback = false;
};
bool ParsePaintValue(std::string_view text, PaintValue& paint);

}  // namespace korvane
