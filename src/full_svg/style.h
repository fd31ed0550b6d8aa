// Paint and the other presentation properties of the full reading: the fill attribute, the
// style attribute, <style> sheets, inheritance and the colour syntaxes, resolved per element.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "full_svg/affine.h"
#include "full_svg/font_size.h"
#include "full_svg/text_style.h"
#include "full_svg/transform_origin.h"

class TiXmlElement;

namespace korvane {

class ElementIndex;
struct GradientServer;

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

enum class FillRule { kNonZero, kEvenOdd };
enum class LineJoin { kMiter, kRound, kBevel };
enum class LineCap { kButt, kRound, kSquare };
// What paint-order orders: each layer is painted over the ones before it.
enum class PaintLayer { kFill, kStroke, kMarkers };
using PaintOrder = std::array<PaintLayer, 3>;
constexpr PaintOrder kNormalPaintOrder = {PaintLayer::kFill, PaintLayer::kStroke,
                                          PaintLayer::kMarkers};

// context-fill and context-stroke: the paint of the element a marker is drawn on, or of the
// use element whose content is being drawn.
enum class ContextPaint { kNone, kFill, kStroke };

// What an area is painted with, already reduced to one opaque colour or nothing.
struct Paint {
  bool painted = false;  // false: "none" (or a paint that resolves to nothing)
  Rgb colour;
  // A gradient or pattern drawn in one colour (the mean of its stops): counted by the reader.
  bool approximated = false;
  // The paint's own translucency (#rgba, rgba(), hsla(), a gradient's stop opacities), apart
  // from fill-opacity and stroke-opacity: below 1 the reader draws it opaque and counts it.
  // A paint that is wholly transparent is not painted at all.
  double alpha = 1;
  // currentColor: the colour follows the `color` of each element that inherits this paint.
  bool currentColour = false;
  // A gradient the walk draws in bands, the colour above standing for it where it cannot;
  // owned by the resolver.
  const GradientServer* gradient = nullptr;
  // A pattern, tiled over the area by the walk; colour is then what a pattern too finely
  // tiled to draw is drawn in.
  const TiXmlElement* pattern = nullptr;
  // Painted in the context's paint instead, which the walk knows where the paint is used.
  ContextPaint context = ContextPaint::kNone;
};

// A list of values computed once and shared, unchanged, by every element that inherits it: a
// dash array of 100,000 lengths on the root is not copied for each of thousands of elements.
// Null for an empty list.
using SharedLengths = std::shared_ptr<const std::vector<double>>;

// The computed values the reader needs, lengths in the element's user units.
struct ComputedStyle {
  // Inherited.
  Paint fill{true, Rgb{}, false};
  double fillOpacity = 1;
  FillRule fillRule = FillRule::kNonZero;
  Paint stroke;
  double strokeOpacity = 1;
  double strokeWidth = 1;
  LineJoin lineJoin = LineJoin::kMiter;
  LineCap lineCap = LineCap::kButt;
  double miterLimit = 4;
  SharedLengths dashArray;  // null: solid; already repeated to an even count
  double dashOffset = 0;
  FillRule clipRule = FillRule::kNonZero;
  Rgb color;              // the `color` property, for currentColor
  double colorAlpha = 1;  // its translucency, taken over by a currentColor paint
  bool visible = true;    // visibility
  // font-size in user units: what em and ex lengths are of
  double fontSize = kMediumFontSize;
  // The marker references ("url(#m)") of path, line, polyline and polygon; empty for none.
  std::string markerStart, markerMid, markerEnd;
  PaintOrder paintOrder = kNormalPaintOrder;
  TextStyle text;  // the font and the layout of text, inherited but for the parts it says
  // Not inherited.
  bool displayed = true;  // display:none draws neither the element nor its children
  double opacity = 1;
  std::string clipPath;  // the clip-path reference ("url(#c)"), empty for none
  std::string mask;      // the mask reference, empty for none
  // overflow hidden, scroll or clip: a viewport's content is cut at its edges. Nested svg
  // and symbol elements start with it set, as the user agent's sheet sets it for them.
  bool overflowClips = false;
  // The transform attribute or property; transformed false for none.
  Affine transform;
  bool transformed = false;
  // A transform list that could not be read, which the walk counts: the transform the cascade
  // had below it stays.
  bool transformUnreadable = false;
  // The point the transform is about, and the box its percentages and keywords are of.
  TransformOrigin transformOrigin;
  TransformBox transformBox = TransformBox::kViewBox;
  bool filtered = false;  // a filter other than none, which the reader does not apply
};

// The style's dash array, empty for none.
const std::vector<double>& DashArray(const ComputedStyle& style);

// Sizes that relative lengths refer to: the nearest viewport's width and height for
// percentages, and the font size of the element whose lengths they are for em and ex.
struct ViewportSize {
  double width = 0;
  double height = 0;
  double fontSize = kMediumFontSize;
};

// The style sheets of one document, read once from all its <style> elements.
class StyleResolver {
 public:
  StyleResolver(const TiXmlElement& root, const ElementIndex& index);
  ~StyleResolver();
  StyleResolver(const StyleResolver&) = delete;
  StyleResolver& operator=(const StyleResolver&) = delete;

  // The element's computed style from its parent's: presentation attributes, then matching
  // style sheet rules by specificity and order, then its style attribute, then !important.
  ComputedStyle Compute(const TiXmlElement& element, const ComputedStyle& parent,
                        const ViewportSize& viewport) const;

 private:
  struct Sheets;
  std::unique_ptr<Sheets> sheets_;
  const ElementIndex& index_;
};

// A colour as SVG and CSS write it: #rgb, #rrggbb, #rgba, #rrggbbaa, rgb() and rgba() in
// numbers or percent, hsl() and hsla(), the 147 names and `transparent`, letter case ignored.
// False for anything else (currentColor and paint references are the resolver's). alpha is
// the colour's opacity from 0 to 1; the first form drops it.
bool ParseColour(const std::string& text, Rgb& colour);
bool ParseColour(const std::string& text, Rgb& colour, double& alpha);

}  // namespace korvane
