/*
 * Turns the text of a declared value into fields of ComputedStyle, driven by one table with a row
 * for each property. A row says how the property is named, inherited, initialised, parsed and
 * copied. LookUpStyleProperty goes from a name to the property, PropertyRowOf from the property to
 * its row, and the resolver then calls the row's parse or copy. IsValidValue runs the same parsers
 * on a scratch style, which lets the cascade drop hidden declarations before it sees an element.
 * Parsers expect the value with its outer spaces trimmed.
 */
#include "full_svg/style_properties.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "full_svg/colour_syntax.h"
#include "full_svg/element_index.h"
#include "full_svg/style_text.h"
#include "full_svg/style_values.h"
#include "full_svg/text_justification.h"
#include "full_svg/text_orientation.h"
#include "full_svg/text_properties.h"
#include "full_svg/transform_list.h"

namespace korvane {

namespace {

// One word of a property's syntax and what it stands for. The tables are passed to ReadOneOf as
// template arguments by reference, so they have to be objects with static storage.
template <typename Value>
struct Keyword {
  const char* word;
  Value value;
};

constexpr Keyword<FillRule> kFillRules[] = {{"nonzero", FillRule::kNonZero},
                                            {"evenodd", FillRule::kEvenOdd}};
// miter-clip and arcs are SVG 2 joins that renderers without them draw as miter.
constexpr Keyword<LineJoin> kLineJoins[] = {{"miter", LineJoin::kMiter},
                                            {"miter-clip", LineJoin::kMiter},
                                            {"arcs", LineJoin::kMiter},
                                            {"round", LineJoin::kRound},
                                            {"bevel", LineJoin::kBevel}};
constexpr Keyword<LineCap> kLineCaps[] = {
    {"butt", LineCap::kButt}, {"round", LineCap::kRound}, {"square", LineCap::kSquare}};
constexpr Keyword<bool> kVisibilities[] = {
    {"visible", true}, {"hidden", false}, {"collapse", false}};
// visible and auto let a viewport's content show past its edges; hidden, scroll and clip cut
// it (the value is whether it clips).
constexpr Keyword<bool> kOverflows[] = {
    {"visible", false}, {"auto", false}, {"hidden", true}, {"scroll", true}, {"clip", true}};

// One of a property's keywords, in any letter case.
template <auto& kKeywords, typename Value>
bool ReadOneOf(std::string_view text, const PropertyContext&, Value& value) {
  // Leaves value as it was when no word matches, so a caller may pass the style's own field or a
  // variable not yet set.
  for (const Keyword<Value>& keyword : kKeywords) {
    if (EqualsIgnoringCase(text, keyword.word)) {
      value = keyword.value;
      return true;
    }
  }
  return false;
}

// Resolves into a separate Paint and assigns it only when valid, so an unreadable paint leaves the
// earlier or inherited one standing. What a reference resolves to depends on context.paints: the
// resolver's servers, or an empty paint when IsValidValue asks.
bool ReadPaint(std::string_view value, const PropertyContext& context, Paint& paint) {
  bool valid = false;
  const Paint resolved = context.paints.ResolvePaint(value, valid);
  if (valid) paint = resolved;
  return valid;
}

bool ReadFraction(std::string_view value, const PropertyContext&, double& fraction) {
  return ParseFraction(value, fraction);
}

bool ReadLength(std::string_view value, const PropertyContext& context, double& length) {
  return ParseLength(value, context.percentageBase, context.fontSize, length);
}

// A negative width is read, as renderers read it, as no stroke rather than dropped for the
// inherited width.
bool ReadStrokeWidth(std::string_view value, const PropertyContext& context, double& width) {
  // Parsed into a local so that a failure does not touch width. -3 becomes 0 and still counts as
  // valid, so it overrides an earlier declaration.
  double parsed = 0;
  if (!ParseLength(value, context.percentageBase, context.fontSize, parsed)) return false;
  width = std::max(parsed, 0.0);
  return true;
}

bool ReadDashArray(std::string_view value, const PropertyContext& context, SharedLengths& dashes) {
  std::vector<double> read;
  if (!ParseDashArray(value, context.percentageBase, context.fontSize, read)) return false;
  // An empty list becomes null, the form DashArray reads as solid. Other lists go behind a shared
  // pointer to const, so elements that inherit one copy the pointer and not the lengths.
  dashes = read.empty() ? nullptr : std::make_shared<const std::vector<double>>(std::move(read));
  return true;
}

bool ReadMiterLimit(std::string_view value, const PropertyContext&, double& limit) {
  double parsed = 0;
  // The number must be the whole value: the scan takes it off the front, so 4px leaves px and
  // fails. Limits below 1 are refused as well, while 1 itself passes.
  if (!ScanCssNumber(value, parsed) || !value.empty() || parsed < 1) return false;
  limit = parsed;
  return true;
}

// clip-path and mask: a local reference, or none. Shapes and external files are not read.
bool ReadReference(std::string_view value, const PropertyContext&, std::string& reference) {
  if (EqualsIgnoringCase(value, "none")) {
    reference.clear();
    return true;
  }
  // Only the form of the reference is checked here. The whole text is stored, not the id, and
  // whether an element has that id is not asked.
  if (ReferencedId(std::string(value)).empty()) return false;
  reference = std::string(value);
  return true;
}

// The marker shorthand sets all three markers to one reference.
bool ReadMarkers(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  std::string reference;
  if (!ReadReference(value, context, reference)) return false;
  style.markerStart = style.markerMid = style.markerEnd = reference;
  return true;
}

void CopyMarkers(const ComputedStyle& from, ComputedStyle& to) {
  to.markerStart = from.markerStart;
  to.markerMid = from.markerMid;
  to.markerEnd = from.markerEnd;
}

constexpr Keyword<PaintLayer> kPaintLayers[] = {{"fill", PaintLayer::kFill},
                                                {"stroke", PaintLayer::kStroke},
                                                {"markers", PaintLayer::kMarkers}};

// normal, or the layers to paint first, each at most once; those not named follow in their
// normal order.
bool ReadPaintOrder(std::string_view value, const PropertyContext& context, PaintOrder& order) {
  if (EqualsIgnoringCase(value, "normal")) {
    order = kNormalPaintOrder;
    return true;
  }
  // "markers stroke" reads two layers and the loop at the end adds fill, giving markers, stroke,
  // fill; "stroke" alone gives stroke, fill, markers.
  PaintOrder read{};
  std::size_t count = 0;
  while (!value.empty()) {
    std::size_t length = 0;
    while (length < value.size() && !IsCssSpace(value[length])) ++length;
    PaintLayer layer;
    if (!ReadOneOf<kPaintLayers, PaintLayer>(value.substr(0, length), context, layer)) return false;
    // Refusing repeats also keeps count within the three places of read: a fourth word either
    // repeats a layer or is unknown.
    if (std::find(read.begin(), read.begin() + count, layer) != read.begin() + count) return false;
    read[count++] = layer;
    value = TrimCssSpaces(value.substr(length));
  }
  if (count == 0) return false;
  for (const PaintLayer layer : kNormalPaintOrder)
    if (std::find(read.begin(), read.begin() + count, layer) == read.begin() + count)
      read[count++] = layer;
  order = read;
  return true;
}

// Every display value but none shows the element.
bool ReadDisplay(std::string_view value, const PropertyContext&, bool& displayed) {
  // Any word is accepted, so a later declaration overrides an earlier none: "none" and then
  // "block" shows the element.
  displayed = !EqualsIgnoringCase(value, "none");
  return true;
}

// Fits a reader of one field to the signature the table needs: Member picks the field, Reader
// fills it. The reader works on the style's own field, so one that fails must leave it unchanged
// for the earlier value to stand.
template <auto Member, auto Reader>
bool Read(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  return Reader(value, context, style.*Member);
}

template <auto Member>
void Copy(const ComputedStyle& from, ComputedStyle& to) {
  to.*Member = from.*Member;
}

// color: currentColor is the inherited colour.
bool ReadColor(std::string_view value, const PropertyContext& context, ComputedStyle& style) {
  if (EqualsIgnoringCase(value, "currentcolor")) {
    // Taken from the parent and not from style, which may already hold the colour of a weaker
    // declaration: after "red", currentColor gives the inherited colour back.
    style.color = context.parent.color;
    style.colorAlpha = context.parent.colorAlpha;
    return true;
  }
  return ParseColourText(value, style.color, style.colorAlpha);
}

// Colour and translucency form one value and must be copied together, or a currentColor paint
// would mix parts of two colours.
void CopyColor(const ComputedStyle& from, ComputedStyle& to) {
  to.color = from.color;
  to.colorAlpha = from.colorAlpha;
}

// A failure here leaves a trace: it sets a flag and keeps the transform already read. A readable
// list followed by a bad one leaves that transform with the flag set, while the reverse order
// clears the flag, so the declarations have to be applied in cascade order.
bool ReadTransform(std::string_view value, const PropertyContext&, ComputedStyle& style) {
  Affine transform;
  if (!ParseTransform(value, transform)) {
    style.transformUnreadable = true;
    return false;
  }
  style.transform = transform;
  style.transformed = !value.empty() && !EqualsIgnoringCase(value, "none");
  style.transformUnreadable = false;
  return true;
}

bool ReadTransformOrigin(std::string_view value, const PropertyContext& context,
                         TransformOrigin& origin) {
  return ParseTransformOrigin(value, context.fontSize, origin);
}

bool ReadTransformBox(std::string_view value, const PropertyContext&, TransformBox& box) {
  return ParseTransformBox(value, box);
}

// All three parts travel together. Compute resets a style copied from the parent through this, and
// without the two flags a child would take over its parent's transformed or unreadable state.
void CopyTransform(const ComputedStyle& from, ComputedStyle& to) {
  to.transform = from.transform;
  to.transformed = from.transformed;
  to.transformUnreadable = from.transformUnreadable;
}

// Any filter but none: a url() or CSS's filter functions alike are counted, none applied.
bool ReadFilter(std::string_view value, const PropertyContext&, bool& filtered) {
  filtered = !EqualsIgnoringCase(value, "none");
  return true;
}

// CSS's absolute sizes at a medium of 16 px, as renderers take them.
constexpr Keyword<double> kFontSizes[] = {
    {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", kMediumFontSize},
    {"large", 18},   {"x-large", 24}, {"xx-large", 32},
};
// larger and smaller step by the ratio renderers use between neighbouring sizes.
constexpr double kFontSizeStep = 1.2;

// Tries the absolute words, then the two relative ones, then a length, of which a negative one is
// refused. At a parent size of 16, larger gives 16 * 1.2 = 19.2 and smaller 16 / 1.2, about 13.33.
bool ReadFontSize(std::string_view value, const PropertyContext& context, double& size) {
  double read = 0;
  if (ReadOneOf<kFontSizes>(value, context, read)) {
  } else if (EqualsIgnoringCase(value, "larger")) {
    // The parent's size, not style's own, which the font shorthand may have set by now.
    read = context.parent.fontSize * kFontSizeStep;
  } else if (EqualsIgnoringCase(value, "smaller")) {
    read = context.parent.fontSize / kFontSizeStep;
  } else if (!ParseLength(value, context.percentageBase, context.fontSize, read) || read < 0) {
    return false;
  }
  size = read;
  return true;
}

// sizeGiven is raised only by a size that was read, so an invalid font-size does not count as one.
bool ReadFontSizeProperty(std::string_view value, const PropertyContext& context,
                          ComputedStyle& style) {
  if (!ReadFontSize(value, context, style.fontSize)) return false;
  style.text.sizeGiven = true;
  return true;
}
// Takes sizeGiven along, so inheriting from an element without a given size does not look like
// giving one.
void CopyFontSize(const ComputedStyle& from, ComputedStyle& to) {
  to.fontSize = from.fontSize;
  to.text.sizeGiven = from.text.sizeGiven;
}

// Gradient stops read these themselves; an element's computed style has no place for them.
bool ReadElsewhere(std::string_view, const PropertyContext&, ComputedStyle&) {
  // Accepts whatever it is given, so stop-color and stop-opacity are known names that the cascade
  // carries, without any effect on the computed style.
  return true;
}
void CopyNothing(const ComputedStyle&, ComputedStyle&) {}

using S = ComputedStyle;
using P = StyleProperty;
constexpr PercentageBase kNone = PercentageBase::kNone;
constexpr PercentageBase kDiagonal = PercentageBase::kViewportDiagonal;

// The columns are name, property, inherited or not, initial value, percentage base, parser and
// copier. The initial value is parsed like a declared one, so it has to be valid in the property's
// own syntax. Rows not inherited are reset for every element; the inherited ones arrive with the
// copy of the parent's style. A new row goes at its property's place in the enum, and whether
// LastValidValueWins should list it has to be decided too.
constexpr PropertyRow kRows[] = {
    {"fill", P::kFill, true, "black", kNone, Read<&S::fill, ReadPaint>, Copy<&S::fill>},
    {"fill-opacity", P::kFillOpacity, true, "1", kNone, Read<&S::fillOpacity, ReadFraction>,
     Copy<&S::fillOpacity>},
    {"fill-rule", P::kFillRule, true, "nonzero", kNone,
     Read<&S::fillRule, ReadOneOf<kFillRules, FillRule>>, Copy<&S::fillRule>},
    {"stroke", P::kStroke, true, "none", kNone, Read<&S::stroke, ReadPaint>, Copy<&S::stroke>},
    {"stroke-width", P::kStrokeWidth, true, "1", kDiagonal, Read<&S::strokeWidth, ReadStrokeWidth>,
     Copy<&S::strokeWidth>},
    {"stroke-linejoin", P::kStrokeLinejoin, true, "miter", kNone,
     Read<&S::lineJoin, ReadOneOf<kLineJoins, LineJoin>>, Copy<&S::lineJoin>},
    {"stroke-linecap", P::kStrokeLinecap, true, "butt", kNone,
     Read<&S::lineCap, ReadOneOf<kLineCaps, LineCap>>, Copy<&S::lineCap>},
    {"stroke-miterlimit", P::kStrokeMiterlimit, true, "4", kNone,
     Read<&S::miterLimit, ReadMiterLimit>, Copy<&S::miterLimit>},
    {"stroke-dasharray", P::kStrokeDasharray, true, "none", kDiagonal,
     Read<&S::dashArray, ReadDashArray>, Copy<&S::dashArray>},
    {"stroke-dashoffset", P::kStrokeDashoffset, true, "0", kDiagonal,
     Read<&S::dashOffset, ReadLength>, Copy<&S::dashOffset>},
    {"stroke-opacity", P::kStrokeOpacity, true, "1", kNone, Read<&S::strokeOpacity, ReadFraction>,
     Copy<&S::strokeOpacity>},
    {"opacity", P::kOpacity, false, "1", kNone, Read<&S::opacity, ReadFraction>, Copy<&S::opacity>},
    {"clip-path", P::kClipPath, false, "none", kNone, Read<&S::clipPath, ReadReference>,
     Copy<&S::clipPath>},
    {"clip-rule", P::kClipRule, true, "nonzero", kNone,
     Read<&S::clipRule, ReadOneOf<kFillRules, FillRule>>, Copy<&S::clipRule>},
    {"mask", P::kMask, false, "none", kNone, Read<&S::mask, ReadReference>, Copy<&S::mask>},
    {"display", P::kDisplay, false, "inline", kNone, Read<&S::displayed, ReadDisplay>,
     Copy<&S::displayed>},
    {"visibility", P::kVisibility, true, "visible", kNone,
     Read<&S::visible, ReadOneOf<kVisibilities, bool>>, Copy<&S::visible>},
    {"color", P::kColor, true, "black", kNone, ReadColor, CopyColor},
    {"stop-color", P::kStopColor, false, "black", kNone, ReadElsewhere, CopyNothing},
    {"stop-opacity", P::kStopOpacity, false, "1", kNone, ReadElsewhere, CopyNothing},
    {"overflow", P::kOverflow, false, "visible", kNone,
     Read<&S::overflowClips, ReadOneOf<kOverflows, bool>>, Copy<&S::overflowClips>},
    {"transform", P::kTransform, false, "none", kNone, ReadTransform, CopyTransform},
    {"marker-start", P::kMarkerStart, true, "none", kNone, Read<&S::markerStart, ReadReference>,
     Copy<&S::markerStart>},
    {"marker-mid", P::kMarkerMid, true, "none", kNone, Read<&S::markerMid, ReadReference>,
     Copy<&S::markerMid>},
    {"marker-end", P::kMarkerEnd, true, "none", kNone, Read<&S::markerEnd, ReadReference>,
     Copy<&S::markerEnd>},
    {"marker", P::kMarker, true, "none", kNone, ReadMarkers, CopyMarkers},
    {"paint-order", P::kPaintOrder, true, "normal", kNone, Read<&S::paintOrder, ReadPaintOrder>,
     Copy<&S::paintOrder>},
    {"filter", P::kFilter, false, "none", kNone, Read<&S::filtered, ReadFilter>,
     Copy<&S::filtered>},
    {"font-size", P::kFontSize, true, "medium", PercentageBase::kParentFontSize,
     ReadFontSizeProperty, CopyFontSize},
    {"font-family", P::kFontFamily, true, "serif", kNone, ReadFontFamily, CopyFontFamily},
    {"font-weight", P::kFontWeight, true, "normal", kNone, ReadFontWeight,
     CopyTextField<&TextStyle::font, &FontRequest::weight>},
    {"font-style", P::kFontStyle, true, "normal", kNone, ReadFontStyle,
     CopyTextField<&TextStyle::font, &FontRequest::slant>},
    {"font-stretch", P::kFontStretch, true, "normal", kNone, ReadFontStretch,
     CopyTextField<&TextStyle::font, &FontRequest::stretch>},
    {"font-variant", P::kFontVariant, true, "normal", kNone, ReadFontVariant,
     CopyTextField<&TextStyle::smallCaps>},
    {"font-kerning", P::kFontKerning, true, "auto", kNone, ReadFontKerning,
     CopyTextField<&TextStyle::kerning>},
    {"font-feature-settings", P::kFontFeatureSettings, true, "normal", kNone,
     ReadFontFeatureSettings, CopyTextField<&TextStyle::featureSettings>},
    {"font", P::kFont, true, "medium serif", PercentageBase::kParentFontSize, ReadFont, CopyFont},
    {"text-anchor", P::kTextAnchor, true, "start", kNone, ReadTextAnchor,
     CopyTextField<&TextStyle::anchor>},
    {"letter-spacing", P::kLetterSpacing, true, "normal", kNone, ReadLetterSpacing,
     CopyTextField<&TextStyle::letterSpacing>},
    {"word-spacing", P::kWordSpacing, true, "normal", kNone, ReadWordSpacing,
     CopyTextField<&TextStyle::wordSpacing>},
    {"direction", P::kDirection, true, "ltr", kNone, ReadDirection,
     CopyTextField<&TextStyle::rightToLeft>},
    {"writing-mode", P::kWritingMode, true, "horizontal-tb", kNone, ReadWritingMode,
     CopyTextField<&TextStyle::writingMode>},
    {"white-space", P::kWhiteSpace, true, "normal", kNone, ReadWhiteSpace, CopyWhiteSpace},
    {"dominant-baseline", P::kDominantBaseline, true, "auto", kNone, ReadDominantBaseline,
     CopyTextField<&TextStyle::dominantBaseline>},
    {"alignment-baseline", P::kAlignmentBaseline, false, "auto", kNone, ReadAlignmentBaseline,
     CopyTextField<&TextStyle::alignmentBaseline>},
    {"baseline-shift", P::kBaselineShift, false, "baseline", kNone, ReadBaselineShift,
     CopyTextField<&TextStyle::baselineShift>},
    {"text-decoration", P::kTextDecoration, false, "none", kNone, ReadTextDecoration,
     CopyTextField<&TextStyle::decoration>},
    {"line-height", P::kLineHeight, true, "normal", kNone, ReadLineHeight, CopyLineHeight},
    {"shape-inside", P::kShapeInside, false, "auto", kNone, ReadShapeInside,
     CopyTextField<&TextStyle::shapeInside>},
    {"shape-padding", P::kShapePadding, false, "0", kNone, ReadShapePadding,
     CopyTextField<&TextStyle::shapePadding>},
    {"shape-subtract", P::kShapeSubtract, false, "none", kNone, ReadShapeSubtract,
     CopyTextField<&TextStyle::shapeSubtract>},
    {"shape-margin", P::kShapeMargin, false, "0", kNone, ReadShapeMargin,
     CopyTextField<&TextStyle::shapeMargin>},
    {"inline-size", P::kInlineSize, false, "auto", kNone, ReadInlineSize,
     CopyTextField<&TextStyle::inlineSize>},
    {"unicode-bidi", P::kUnicodeBidi, false, "normal", kNone, ReadUnicodeBidi,
     CopyTextField<&TextStyle::unicodeBidi>},
    {"text-orientation", P::kTextOrientation, true, "mixed", kNone, ReadTextOrientation,
     CopyTextField<&TextStyle::textOrientation>},
    {"glyph-orientation-vertical", P::kGlyphOrientationVertical, true, "auto", kNone,
     ReadGlyphOrientationVertical, CopyTextField<&TextStyle::textOrientation>},
    {"text-align", P::kTextAlign, true, "start", kNone, ReadTextAlign,
     CopyTextField<&TextStyle::textAlign>},
    {"transform-origin", P::kTransformOrigin, false, "0 0", kNone,
     Read<&S::transformOrigin, ReadTransformOrigin>, Copy<&S::transformOrigin>},
    {"transform-box", P::kTransformBox, false, "view-box", kNone,
     Read<&S::transformBox, ReadTransformBox>, Copy<&S::transformBox>},
};

constexpr bool RowsFollowTheEnum() {
  for (std::size_t index = 0; index < std::size(kRows); ++index)
    if (static_cast<std::size_t>(kRows[index].property) != index) return false;
  return true;
}
// PropertyRowOf uses the enum value as an index without a search, so a misplaced row would parse
// one property as another; this stops the build instead.
static_assert(RowsFollowTheEnum(), "the rows are indexed by StyleProperty");

constexpr std::size_t kRowCount = std::size(kRows);

struct NamedRow {
  std::string_view name;
  std::size_t row;
};

// The rows in the order of their names, sorted as the program is compiled: every attribute of
// every element is looked up, most of them (x, width, d) no property at all.
constexpr std::array<NamedRow, kRowCount> RowsByName() {
  std::array<NamedRow, kRowCount> order{};
  for (std::size_t i = 0; i < kRowCount; ++i) {
    const NamedRow named{kRows[i].name, i};
    // Insertion sort: greater names move up one place until the new one fits. Row 5,
    // stroke-linejoin, passes stroke-width, stops at stroke and ends at place 4.
    std::size_t at = i;
    while (at > 0 && named.name < order[at - 1].name) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = named;
  }
  return order;
}
constexpr std::array<NamedRow, kRowCount> kRowsByName = RowsByName();

}  // namespace

const PropertyRow& PropertyRowOf(StyleProperty property) {
  return kRows[static_cast<std::size_t>(property)];
}

const PropertyRow* PropertyRows::begin() const {
  return std::begin(kRows);
}

const PropertyRow* PropertyRows::end() const {
  return std::end(kRows);
}

// The marker shorthand and transform-box are CSS only: no presentation attribute sets them.
bool IsPresentationAttribute(StyleProperty property) {
  return property != StyleProperty::kMarker && property != StyleProperty::kTransformBox;
}

// Binary search over the sorted names, with letter case kept: FILL is not found. property is left
// as it was when the result is false, so callers must test that first.
bool LookUpStyleProperty(std::string_view name, StyleProperty& property) {
  const auto found = std::lower_bound(
      kRowsByName.begin(), kRowsByName.end(), name,
      [](const NamedRow& named, std::string_view wanted) { return named.name < wanted; });
  // lower_bound gives the first name not below the wanted one, which need not be equal: d lands on
  // direction, and x lies past the last name, so both tests are needed.
  if (found == kRowsByName.end() || found->name != name) return false;
  property = kRows[found->row].property;
  return true;
}

double PercentageBaseLength(PercentageBase base, const ViewportSize& viewport,
                            const ComputedStyle& parent) {
  switch (base) {
    case PercentageBase::kParentFontSize:
      return parent.fontSize;
    case PercentageBase::kViewportDiagonal:
      // The diagonal over the square root of 2: a viewport of 300 by 400 gives 500 / 1.414, about
      // 353.6, so a stroke width of 10% is about 35.4. For a square viewport it is the side.
      return std::hypot(viewport.width, viewport.height) / std::sqrt(2.0);
    case PercentageBase::kNone:
      break;
  }
  return 0;
}

namespace {

// Whether a paint is valid is its syntax alone: the server a reference names changes the
// paint, never whether it is one.
class SyntaxOnlyPaints final : public PaintResolver {
 public:
  // Reports through valid whether the text parses and returns an empty Paint whatever it names.
  // That is enough for IsValidValue, which throws the style away.
  Paint ResolvePaint(std::string_view text, bool& valid) const override {
    PaintValue value;
    valid = ParsePaintValue(text, value);
    return Paint{};
  }
};

}  // namespace

// These properties' valid values replace the one before whole and leave the style untouched
// when invalid; none is read from another property but color and font-size, and whether a
// value is valid depends on its text alone. The font longhands are read after the font
// shorthand whatever their order, so the last valid one wins over it too. The others keep
// their cascade order: a transform that cannot be read marks the element even after a valid
// one, the marker shorthand and its three longhands overwrite each other, and the font
// shorthand sets what its longhands set.
bool LastValidValueWins(StyleProperty property) {
  using P = StyleProperty;
  // A property belongs in this list if reading it from the end and stopping at the first valid
  // value gives the same style as applying all its values in order. AddRun in the cascade and
  // Compute in the resolver both rely on the answer, so one listed wrongly would lose declarations
  // that still matter.
  switch (property) {
    case P::kFill:
    case P::kFillOpacity:
    case P::kFillRule:
    case P::kStroke:
    case P::kStrokeWidth:
    case P::kStrokeLinejoin:
    case P::kStrokeLinecap:
    case P::kStrokeMiterlimit:
    case P::kStrokeDasharray:
    case P::kStrokeDashoffset:
    case P::kStrokeOpacity:
    case P::kOpacity:
    case P::kClipPath:
    case P::kClipRule:
    case P::kMask:
    case P::kDisplay:
    case P::kVisibility:
    case P::kOverflow:
    case P::kPaintOrder:
    case P::kFilter:
    case P::kTransformOrigin:
    case P::kTransformBox:
    // The font longhands have to be here: Compute skips those declared before the last valid font
    // shorthand in its reading from the end, but not in its reading in order.
    case P::kFontSize:
    case P::kFontFamily:
    case P::kFontWeight:
    case P::kFontStyle:
    case P::kFontStretch:
    case P::kFontVariant:
    case P::kFontKerning:
    case P::kFontFeatureSettings:
    case P::kTextAnchor:
    case P::kLetterSpacing:
    case P::kWordSpacing:
    case P::kDirection:
    case P::kWritingMode:
    case P::kWhiteSpace:
    case P::kDominantBaseline:
    case P::kAlignmentBaseline:
    case P::kBaselineShift:
    case P::kTextDecoration:
    case P::kLineHeight:
    case P::kShapeInside:
    case P::kShapePadding:
    case P::kShapeSubtract:
    case P::kShapeMargin:
    case P::kInlineSize:
    case P::kTextOrientation:
    case P::kGlyphOrientationVertical:
    case P::kTextAlign:
      return true;
    // color also lands here: its declarations are all applied in cascade order, before the paints
    // that refer to it are read.
    default:
      return false;
  }
}

// Tells whether a value would parse, without the element it is for. AddRun drops earlier
// declarations on the strength of this, so the answer has to agree with what Compute gets later
// for any element: a parser whose success hung on the parent or the viewport could lose valid
// declarations.
bool IsValidValue(StyleProperty property, std::string_view value) {
  value = TrimCssSpaces(value);
  // These three are handled by ApplyCssWideKeyword before a row's parser is called, so the parsers
  // need not know them.
  if (EqualsIgnoringCase(value, "inherit") || EqualsIgnoringCase(value, "initial") ||
      EqualsIgnoringCase(value, "unset"))
    return true;
  // Defaults that let lengths, percentages and em be worked out; the numbers that come of them
  // land in scratch and are dropped with it.
  const ComputedStyle parent;
  ComputedStyle scratch;
  const SyntaxOnlyPaints paints;
  const PropertyContext context{parent, 1, parent.fontSize, paints};
  return PropertyRowOf(property).parse(value, context, scratch);
}

}  // namespace korvane
