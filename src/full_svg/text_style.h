// The text properties of the full reading, computed per element: the font asked for, its size,
// spacing, anchor, direction, decorations and baselines. The readers are false for a value
// they cannot read, so that the declaration below it in the cascade applies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "full_svg/text_fonts.h"
#include "full_svg/text_layout.h"

namespace korvane {

enum class WhiteSpace { kNormal, kPre, kNoWrap, kPreWrap, kPreLine, kBreakSpaces };
enum class WritingMode { kHorizontal, kVerticalRightToLeft, kVerticalLeftToRight };
// text-align as flowed text reads it: justified lines, or any other value given (the anchor
// places those lines), or no value at all.
enum class TextAlign { kUnset, kJustify, kOther };

// text-decoration lines.
struct Decoration {
  bool underline = false, overline = false, lineThrough = false;
  bool Any() const { return underline || overline || lineThrough; }
};

struct TextStyle {
  // Inherited.
  FontRequest font{{"serif"}};
  bool smallCaps = false;
  // line-height, which only flowed text reads: a factor of the font size, or a length.
  double lineHeight = 1.25;
  bool lineHeightIsFactor = true;
  bool kerning = true;
  SharedText featureSettings;
  TextAnchor anchor = TextAnchor::kStart;
  double letterSpacing = 0;
  double wordSpacing = 0;
  bool rightToLeft = false;
  WritingMode writingMode = WritingMode::kHorizontal;
  TextOrientation textOrientation = TextOrientation::kMixed;
  TextAlign textAlign = TextAlign::kUnset;
  WhiteSpace whiteSpace = WhiteSpace::kNormal;
  bool whiteSpaceSet = false;  // white-space given: it wins over xml:space
  Baseline dominantBaseline = Baseline::kAuto;
  // Not inherited: they belong to the element that sets them.
  Baseline alignmentBaseline = Baseline::kAuto;
  double baselineShift = 0;  // user units, upwards, added to the parent's
  Decoration decoration;
  // SVG 2 flowed text as Inkscape 1.x writes it: the ids of the shapes the lines fill (empty
  // for auto), the padding inside them, the ids of the shapes they keep out of (empty for
  // none), the margin a shape keeps lines away from it by when it is one of those, and the
  // width lines wrap at (0 for auto).
  std::vector<std::string> shapeInside;
  double shapePadding = 0;
  std::vector<std::string> shapeSubtract;
  double shapeMargin = 0;
  double inlineSize = 0;
  UnicodeBidi unicodeBidi = UnicodeBidi::kNormal;  // not inherited
  // Whether the element or an ancestor declared a family or a size: flowed text left without
  // one takes Inkscape's own initial font rather than the renderers'.
  bool familyGiven = false;
  bool sizeGiven = false;
};

// font-family: a comma-separated list of names, quoted or not.
bool ParseFontFamily(std::string_view value, FontFamilies& families);
// font-weight: 1 to 1000, normal, bold, bolder and lighter from the parent's weight.
bool ParseFontWeight(std::string_view value, int parentWeight, int& weight);
bool ParseFontStyle(std::string_view value, FontSlant& slant);
bool ParseFontStretch(std::string_view value, double& stretch);
// The font shorthand: [style] [variant] [weight] [stretch] size[/line-height] family. All but
// the size go into style; the size's text is left for the font-size reader.
bool ParseFontShorthand(std::string_view value, int parentWeight, TextStyle& style,
                        std::string& size);
bool ParseTextAnchor(std::string_view value, TextAnchor& anchor);
// letter-spacing and word-spacing: normal or a length (em of the element's font size).
bool ParseSpacing(std::string_view value, double fontSize, double& spacing);
bool ParseWritingMode(std::string_view value, WritingMode& mode);
bool ParseWhiteSpace(std::string_view value, WhiteSpace& whiteSpace);
bool ParseBaseline(std::string_view value, Baseline& baseline);
// baseline-shift: baseline, sub, super, a length or a percentage of the font size.
bool ParseBaselineShift(std::string_view value, double fontSize, double& shift);
bool ParseTextDecoration(std::string_view value, Decoration& decoration);
// line-height: normal (taken as 1.25, as Inkscape sets it), a number (a factor of the font
// size), or a length or percentage of the element's font size (a length).
bool ParseLineHeight(std::string_view value, double fontSize, TextStyle& style);
// shape-inside: auto, none, or url(#id) references (Inkscape writes several for text that
// runs on from one shape into the next); the ids in order.
bool ParseShapeInside(std::string_view value, std::vector<std::string>& ids);

}  // namespace korvane
