/*
 * Reads the text values of CSS declarations into the enums, numbers and lists that TextStyle
 * holds. Keywords are compared without regard to case, and numbers or lengths are tried where the
 * property allows them. Readers that gather several parts, such as family names, shape ids or
 * decoration lines, collect them in locals and store them once the whole value is accepted, so a
 * bad value changes nothing. Lengths relative to the font and relative weights are resolved on the
 * spot, so the caller must have settled the font size or the parent's weight first. The font
 * shorthand is built from the single-property readers.
 */
#include "full_svg/text_style.h"

#include <algorithm>
#include <cmath>

#include "full_svg/style_text.h"
#include "full_svg/style_values.h"

namespace korvane {

namespace {

struct StretchKeyword {
  const char* name;
  double percent;
};
constexpr StretchKeyword kStretchKeywords[] = {
    {"ultra-condensed", 50},  {"extra-condensed", 62.5}, {"condensed", 75},
    {"semi-condensed", 87.5}, {"normal", 100},           {"semi-expanded", 112.5},
    {"expanded", 125},        {"extra-expanded", 150},   {"ultra-expanded", 200},
};

// A length whose em, ex and percentages are of emSize; other units as any length.
bool ParseEmLength(std::string_view value, double emSize, double& length) {
  return ParseLength(TrimCssSpaces(value), emSize, emSize, length);
}

}  // namespace

// Takes one name per turn, then needs either the end of the value or a comma. A quoted name keeps
// its blanks and may hold commas itself.
bool ParseFontFamily(std::string_view value, FontFamilies& families) {
  std::vector<std::string> names;
  while (true) {
    value = TrimCssSpaces(value);
    // Nothing is left here for an empty value, and also after a trailing comma, so "Arial," is
    // refused as a whole.
    if (value.empty()) return false;
    std::string name;
    if (value.front() == '"' || value.front() == '\'') {
      const std::size_t close = value.find(value.front(), 1);
      if (close == std::string_view::npos) return false;
      name = std::string(value.substr(1, close - 1));
      value.remove_prefix(close + 1);
    } else {
      // Unquoted names are identifiers separated by blanks, which collapse to one.
      const std::size_t comma = std::min(value.find(','), value.size());
      std::string_view words = value.substr(0, comma);
      value.remove_prefix(comma);
      while (!words.empty()) {
        const std::string_view word = NextCssWord(words);
        if (word.empty()) break;
        if (!name.empty()) name += ' ';
        name += std::string(word);
      }
    }
    // Refuses an empty pair of quotes as well as the gap between the commas in a,,b.
    if (name.empty()) return false;
    names.push_back(std::move(name));
    value = TrimCssSpaces(value);
    if (value.empty()) break;
    if (value.front() != ',') return false;
    value.remove_prefix(1);
  }
  families = std::move(names);
  return true;
}

bool ParseFontWeight(std::string_view value, int parentWeight, int& weight) {
  value = TrimCssSpaces(value);
  if (EqualsIgnoringCase(value, "normal")) {
    weight = 400;
  } else if (EqualsIgnoringCase(value, "bold")) {
    weight = 700;
  } else if (EqualsIgnoringCase(value, "bolder")) {
    // The relative weights as CSS Fonts tabulates them.
    weight = parentWeight < 350 ? 400 : parentWeight < 550 ? 700 : std::max(parentWeight, 900);
  } else if (EqualsIgnoringCase(value, "lighter")) {
    // From a parent of 600, lighter gives 400 where bolder gives 900. A parent under 100 has no
    // lighter step and hands its weight on.
    weight = parentWeight < 100   ? parentWeight
             : parentWeight < 550 ? 100
             : parentWeight < 750 ? 400
                                  : 700;
  } else {
    double number = 0;
    // The scan moves value past the number, so anything left over refuses it. The font shorthand
    // relies on this: 12px is no weight and so ends its loop as the size.
    if (!ScanCssNumber(value, number) || !value.empty() || number < 1 || number > 1000)
      return false;
    weight = static_cast<int>(std::lround(number));
  }
  return true;
}

// For oblique just the first seven characters are compared, so "oblique 10deg" is accepted and its
// angle dropped.
bool ParseFontStyle(std::string_view value, FontSlant& slant) {
  value = TrimCssSpaces(value);
  if (EqualsIgnoringCase(value, "normal"))
    slant = FontSlant::kNormal;
  else if (EqualsIgnoringCase(value, "italic"))
    slant = FontSlant::kItalic;
  else if (EqualsIgnoringCase(value.substr(0, 7), "oblique"))
    slant = FontSlant::kOblique;
  else
    return false;
  return true;
}

bool ParseFontStretch(std::string_view value, double& stretch) {
  value = TrimCssSpaces(value);
  for (const StretchKeyword& keyword : kStretchKeywords) {
    if (EqualsIgnoringCase(value, keyword.name)) {
      stretch = keyword.percent;
      return true;
    }
  }
  double number = 0;
  // The percent sign is required. A bare 700 is refused here, which lets the font shorthand go on
  // to try it as a weight.
  if (!ScanCssNumber(value, number) || value != "%" || number < 0) return false;
  stretch = number;
  return true;
}

bool ParseFontShorthand(std::string_view value, int parentWeight, TextStyle& style,
                        std::string& size) {
  value = TrimCssSpaces(value);
  // Work goes on in a copy, so a failure as late as the family list leaves the caller's style as
  // it was.
  TextStyle result = style;
  // Parts the shorthand leaves out return to their initial values: "bold 12px serif" also ends an
  // inherited italic.
  result.font.slant = FontSlant::kNormal;
  result.font.weight = 400;
  result.font.stretch = 100;
  result.smallCaps = false;
  // Style, variant, weight and stretch in any order, up to the size.
  for (int words = 0; words < 4; ++words) {
    // The word is taken from a copy of value. When it fits none of the four properties, the loop
    // ends with that word still at the front of value, to be read as the size.
    std::string_view rest = value;
    const std::string_view word = NextCssWord(rest);
    if (word.empty()) return false;
    FontSlant slant;
    int weight;
    double stretch;
    // normal may stand for any of the four properties, and all were reset above, so it is passed
    // over. Read as a style, it would undo the italic in "italic normal 12px serif".
    if (EqualsIgnoringCase(word, "normal")) {
    } else if (ParseFontStyle(word, slant)) {
      result.font.slant = slant;
    } else if (EqualsIgnoringCase(word, "small-caps")) {
      result.smallCaps = true;
    } else if (ParseFontStretch(word, stretch)) {
      result.font.stretch = stretch;
    } else if (ParseFontWeight(word, parentWeight, weight)) {
      result.font.weight = weight;
    } else {
      break;
    }
    value = rest;
  }
  std::string_view sizeWord = NextCssWord(value);
  // "12px/1.5" arrives as one word, of which 12px is kept.
  const std::size_t slash = sizeWord.find('/');
  if (slash != std::string_view::npos) sizeWord = sizeWord.substr(0, slash);  // line-height
  value = TrimCssSpaces(value);
  if (!value.empty() && value.front() == '/') NextCssWord(value);
  if (sizeWord.empty() || !ParseFontFamily(value, result.font.families)) return false;
  size = std::string(sizeWord);
  style = result;
  return true;
}

bool ParseTextAnchor(std::string_view value, TextAnchor& anchor) {
  value = TrimCssSpaces(value);
  if (EqualsIgnoringCase(value, "start"))
    anchor = TextAnchor::kStart;
  else if (EqualsIgnoringCase(value, "middle"))
    anchor = TextAnchor::kMiddle;
  else if (EqualsIgnoringCase(value, "end"))
    anchor = TextAnchor::kEnd;
  else
    return false;
  return true;
}

bool ParseSpacing(std::string_view value, double fontSize, double& spacing) {
  // normal is no length, so it is handled before the length reader; it adds no space.
  if (EqualsIgnoringCase(TrimCssSpaces(value), "normal")) {
    spacing = 0;
    return true;
  }
  return ParseEmLength(value, fontSize, spacing);
}

// Maps the older SVG names and the CSS ones onto the same modes. rl and rl-tb mean no more than
// horizontal here: the direction is a separate field, TextStyle::rightToLeft, which this reader
// does not set.
bool ParseWritingMode(std::string_view value, WritingMode& mode) {
  value = TrimCssSpaces(value);
  if (EqualsIgnoringCase(value, "horizontal-tb") || EqualsIgnoringCase(value, "lr") ||
      EqualsIgnoringCase(value, "lr-tb") || EqualsIgnoringCase(value, "rl") ||
      EqualsIgnoringCase(value, "rl-tb"))
    mode = WritingMode::kHorizontal;
  else if (EqualsIgnoringCase(value, "vertical-rl") || EqualsIgnoringCase(value, "tb") ||
           EqualsIgnoringCase(value, "tb-rl"))
    mode = WritingMode::kVerticalRightToLeft;
  else if (EqualsIgnoringCase(value, "vertical-lr"))
    mode = WritingMode::kVerticalLeftToRight;
  else
    return false;
  return true;
}

bool ParseWhiteSpace(std::string_view value, WhiteSpace& whiteSpace) {
  value = TrimCssSpaces(value);
  if (EqualsIgnoringCase(value, "normal"))
    whiteSpace = WhiteSpace::kNormal;
  else if (EqualsIgnoringCase(value, "pre"))
    whiteSpace = WhiteSpace::kPre;
  else if (EqualsIgnoringCase(value, "nowrap"))
    whiteSpace = WhiteSpace::kNoWrap;
  else if (EqualsIgnoringCase(value, "pre-wrap"))
    whiteSpace = WhiteSpace::kPreWrap;
  else if (EqualsIgnoringCase(value, "pre-line"))
    whiteSpace = WhiteSpace::kPreLine;
  else if (EqualsIgnoringCase(value, "break-spaces"))
    whiteSpace = WhiteSpace::kBreakSpaces;
  else
    return false;
  return true;
}

bool ParseBaseline(std::string_view value, Baseline& baseline) {
  struct Name {
    const char* name;
    Baseline baseline;
  };
  // Synonyms share one value: text-before-edge, before-edge and text-top are all kTextTop.
  // use-script, no-change and reset-size have no value of their own and are taken as auto.
  static const Name kNames[] = {
      {"auto", Baseline::kAuto},
      {"baseline", Baseline::kAlphabetic},
      {"alphabetic", Baseline::kAlphabetic},
      {"middle", Baseline::kMiddle},
      {"central", Baseline::kCentral},
      {"hanging", Baseline::kHanging},
      {"mathematical", Baseline::kMathematical},
      {"ideographic", Baseline::kIdeographic},
      {"text-top", Baseline::kTextTop},
      {"text-before-edge", Baseline::kTextTop},
      {"before-edge", Baseline::kTextTop},
      {"text-bottom", Baseline::kTextBottom},
      {"text-after-edge", Baseline::kTextBottom},
      {"after-edge", Baseline::kTextBottom},
      {"use-script", Baseline::kAuto},
      {"no-change", Baseline::kAuto},
      {"reset-size", Baseline::kAuto},
  };
  value = TrimCssSpaces(value);
  for (const Name& name : kNames) {
    if (EqualsIgnoringCase(value, name.name)) {
      baseline = name.baseline;
      return true;
    }
  }
  return false;
}

// Positive shifts go up. At a font size of 12, sub gives -4, super 4 and 50% gives 6.
bool ParseBaselineShift(std::string_view value, double fontSize, double& shift) {
  value = TrimCssSpaces(value);
  // sub and super as the renderer shifts them: a third of the em down, or up.
  if (EqualsIgnoringCase(value, "baseline"))
    shift = 0;
  else if (EqualsIgnoringCase(value, "sub"))
    shift = -fontSize / 3;
  else if (EqualsIgnoringCase(value, "super"))
    shift = fontSize / 3;
  else
    return ParseEmLength(value, fontSize, shift);
  return true;
}

bool ParseTextDecoration(std::string_view value, Decoration& decoration) {
  // Starts with no lines, so the result holds just those named in this value and replaces whatever
  // decoration held before.
  Decoration lines;
  std::string_view rest = TrimCssSpaces(value);
  if (EqualsIgnoringCase(rest, "none")) {
    decoration = lines;
    return true;
  }
  bool any = false;
  while (!rest.empty()) {
    const std::string_view word = NextCssWord(rest);
    if (word.empty()) break;
    if (EqualsIgnoringCase(word, "underline"))
      lines.underline = any = true;
    else if (EqualsIgnoringCase(word, "overline"))
      lines.overline = any = true;
    else if (EqualsIgnoringCase(word, "line-through"))
      lines.lineThrough = any = true;
    // Styles, colours and thicknesses of the CSS 3 shorthand change no line the mesh draws.
  }
  // A value that names no line, such as a colour alone, is refused rather than read as none.
  if (!any) return false;
  decoration = lines;
  return true;
}

bool ParseLineHeight(std::string_view value, double fontSize, TextStyle& style) {
  value = TrimCssSpaces(value);
  double number = 0;
  // The scan advances this copy, since value is needed whole again if the number turns out to
  // carry a unit.
  std::string_view rest = value;
  if (EqualsIgnoringCase(value, "normal")) {
    style.lineHeight = 1.25;
    style.lineHeightIsFactor = true;
  } else if (ScanCssNumber(rest, number) && rest.empty() && number >= 0) {
    style.lineHeight = number;
    style.lineHeightIsFactor = true;
  } else if (rest == "%" && number >= 0) {
    // A percentage is of the element's own font size and inherited as that length, as CSS
    // and Inkscape have it; a bare number is inherited as the factor.
    style.lineHeight = number / 100 * fontSize;
    style.lineHeightIsFactor = false;
  } else {
    double length = 0;
    // At a font size of 20, 1.5em is stored here as the length 30, as 150% is above, while a bare
    // 1.5 stays a factor. Negative lengths are refused like negative numbers.
    if (!ParseEmLength(value, fontSize, length) || length < 0) return false;
    style.lineHeight = length;
    style.lineHeightIsFactor = false;
  }
  return true;
}

bool ParseShapeInside(std::string_view value, std::vector<std::string>& ids) {
  value = TrimCssSpaces(value);
  if (EqualsIgnoringCase(value, "auto") || EqualsIgnoringCase(value, "none")) {
    // Both keywords give an empty list, which TextStyle reads as no shape.
    ids.clear();
    return true;
  }
  std::vector<std::string> read;
  while (!value.empty()) {
    if (value.size() < 4 || !EqualsIgnoringCase(value.substr(0, 4), "url(")) return false;
    const std::size_t close = value.find(')');
    if (close == std::string_view::npos) return false;
    // The four characters before the offset are "url(", which hold no closing bracket, so close is
    // at least 4 and the subtraction cannot wrap.
    std::string_view inside = TrimCssSpaces(value.substr(4, close - 4));
    // Quotes come off as a matching pair, so url("#a") and url(#a) both give the id a.
    if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'') &&
        inside.back() == inside.front())
      inside = inside.substr(1, inside.size() - 2);
    // The reference must be a # with at least one character after it, so no empty id gets into the
    // list.
    if (inside.size() < 2 || inside.front() != '#') return false;
    read.emplace_back(inside.substr(1));
    // References may follow one another with or without blanks between them: url(#a) url(#b) gives
    // a, then b.
    value = TrimCssSpaces(value.substr(close + 1));
  }
  // An empty value reaches this point without entering the loop.
  if (read.empty()) return false;
  ids = std::move(read);
  return true;
}

}  // namespace korvane
