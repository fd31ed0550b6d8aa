/*
 * Turns the text of property values into lengths, fractions, dash lists and paints. ParseLength
 * and ParseDashArray share ScanLength, which takes one length off the front and leaves it to them
 * to judge what follows. The length, fraction and dash readers write their output only on success,
 * whereas the paint readers reset theirs first, so after a false result a paint holds nothing to
 * rely on.
 */
#include "full_svg/style_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "full_svg/colour_syntax.h"
#include "full_svg/element_index.h"
#include "full_svg/style_text.h"

namespace korvane {

namespace {

constexpr double kPixelsPerInch = 96;

struct LengthUnit {
  const char* name;
  double userUnits;
};

// Names are in lower case because ScanLength lowers the unit before comparing. The empty name lets
// a bare number through as user units; 12pt becomes 12 * 96 / 72 = 16.
constexpr LengthUnit kLengthUnits[] = {
    {"", 1},
    {"px", 1},
    {"pt", kPixelsPerInch / 72},
    {"pc", kPixelsPerInch / 6},
    {"mm", kPixelsPerInch / 25.4},
    {"cm", kPixelsPerInch / 2.54},
    {"in", kPixelsPerInch},
};

// One length at the front of text; text moves past it.
bool ScanLength(std::string_view& text, double percentBase, double fontSize, double& length) {
  // Scanning on a copy keeps text in place when the number is good but its unit is not.
  std::string_view rest = text;
  double number = 0;
  if (!ScanCssNumber(rest, number)) return false;
  if (!rest.empty() && rest.front() == '%') {
    if (!std::isfinite(number / 100 * percentBase)) return false;
    length = number / 100 * percentBase;
    text = rest.substr(1);
    return true;
  }
  std::size_t unitLength = 0;
  // All letters are taken as the unit, so "10pxx" fails as "pxx" instead of reading as 10px with a
  // stray "x". The cast is needed because isalpha is undefined for negative values.
  while (unitLength < rest.size() && std::isalpha(static_cast<unsigned char>(rest[unitLength])))
    ++unitLength;
  const std::string unit = LowerAscii(rest.substr(0, unitLength));
  if (unit == "em" || unit == "ex") {
    // ex is half an em: the reader knows no font's x-height.
    const double size = unit == "em" ? fontSize : fontSize / 2;
    if (!std::isfinite(number * size)) return false;
    length = number * size;
    text = rest.substr(unitLength);
    return true;
  }
  for (const LengthUnit& known : kLengthUnits) {
    // 1e308in has no length in user units.
    if (unit == known.name && std::isfinite(number * known.userUnits)) {
      length = number * known.userUnits;
      text = rest.substr(unitLength);
      return true;
    }
  }
  return false;
}

}  // namespace

// Anything left after the length fails the whole value, as in "10px 5". The sign is not checked:
// "-3px" gives -3, so a caller that needs a positive length must test for it.
bool ParseLength(std::string_view text, double percentBase, double fontSize, double& length) {
  text = TrimCssSpaces(text);
  double value = 0;
  if (!ScanLength(text, percentBase, fontSize, value) || !text.empty()) return false;
  length = value;
  return true;
}

bool ParseFraction(std::string_view text, double& fraction) {
  text = TrimCssSpaces(text);
  double value = 0;
  if (!ScanCssNumber(text, value)) return false;
  // The '%' must touch the number: "50 %" fails on the blank left over. "150%" becomes 1.5 and is
  // then clamped to 1.
  if (!text.empty() && text.front() == '%') {
    value /= 100;
    text.remove_prefix(1);
  }
  if (!text.empty()) return false;
  fraction = std::clamp(value, 0.0, 1.0);
  return true;
}

bool ParseDashArray(std::string_view text, double percentBase, double fontSize,
                    std::vector<double>& dashes) {
  text = TrimCssSpaces(text);
  std::vector<double> lengths;
  if (!EqualsIgnoringCase(text, "none")) {
    while (!text.empty()) {
      double length = 0;
      if (!ScanLength(text, percentBase, fontSize, length)) return false;
      lengths.push_back(length);
      text = TrimCssSpaces(text);
      if (!text.empty() && text.front() == ',') {
        text = TrimCssSpaces(text.substr(1));
        // A comma promises another length: "5," fails here, and "5,,3" fails in the next round,
        // when ScanLength meets ",3".
        if (text.empty()) return false;
      }
    }
  }
  const bool anyNegative =
      std::any_of(lengths.begin(), lengths.end(), [](double length) { return length < 0; });
  const bool anyPositive =
      std::any_of(lengths.begin(), lengths.end(), [](double length) { return length > 0; });
  dashes.clear();
  // "none" and blank text also end here, with no lengths and so none positive. The result is true,
  // so the declaration still counts and means a solid line.
  if (anyNegative || !anyPositive) return true;
  dashes = lengths;
  // 5,3,2 becomes 5,3,2,5,3,2, so dashes and gaps pair up. The copy comes from lengths because a
  // vector may not insert a range of itself.
  if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), lengths.begin(), lengths.end());
  return true;
}

namespace {

bool ParseDirectPaint(std::string_view text, Paint& paint) {
  paint = Paint{};
  if (EqualsIgnoringCase(text, "none")) return true;
  if (EqualsIgnoringCase(text, "currentcolor")) {
    paint.painted = true;
    paint.currentColour = true;
    return true;
  }
  double alpha = 1;
  if (!ParseColourText(text, paint.colour, alpha)) return false;
  paint.alpha = alpha;
  // A fully transparent colour is read successfully but marked as not painted.
  paint.painted = alpha > 0;
  return true;
}

}  // namespace

bool ParsePaintValue(std::string_view text, PaintValue& paint) {
  text = TrimCssSpaces(text);
  paint = PaintValue{};
  // Not a fallback after a url(): only a paint of its own.
  const bool contextFill = EqualsIgnoringCase(text, "context-fill");
  if (contextFill || EqualsIgnoringCase(text, "context-stroke")) {
    paint.direct.painted = true;
    paint.direct.context = contextFill ? ContextPaint::kFill : ContextPaint::kStroke;
    return true;
  }
  if (text.size() < 4 || !EqualsIgnoringCase(text.substr(0, 4), "url("))
    return ParseDirectPaint(text, paint.direct);
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos) return false;
  // ReferencedId knows the lower-case function name only; CSS takes any case.
  const std::string reference = "url(" + std::string(text.substr(4, close - 3));
  paint.isReference = true;
  paint.referenceId = ReferencedId(reference);
  const std::string_view fallback = TrimCssSpaces(text.substr(close + 1));
  if (fallback.empty()) return true;
  // Set before the fallback is read, so "url(#a) none" stays distinct from "url(#a)", though
  // neither has a painted direct. An unreadable fallback fails the whole value, reference
  // included.
  paint.hasFallback = true;
  return ParseDirectPaint(fallback, paint.direct);
}

}  // namespace korvane
