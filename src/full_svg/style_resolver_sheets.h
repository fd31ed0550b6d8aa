// The inside of the style resolver, shared by the files that implement it: the cascade of
// the document's sheets and its paint servers, each reduced to one paint.
#pragma once

#include <deque>
#include <string_view>
#include <unordered_map>

#include "full_svg/element_index.h"
#include "full_svg/gradient_mean.h"
#include "full_svg/gradient_server.h"
#include "full_svg/style.h"
#include "full_svg/style_cascade.h"
#include "full_svg/style_properties.h"

namespace korvane {

bool IsGradientElement(const TiXmlElement& element);
bool IsPatternElement(const TiXmlElement& element);

struct StyleResolver::Sheets final : PaintResolver {
  using PaintMemo = std::unordered_map<const TiXmlElement*, Paint>;

  Sheets(StyleSheet sheet, const ElementIndex& elements)
      : cascade(std::move(sheet)), index(elements) {}

  // style.cpp: the cascade applied to the parent's computed style.
  ComputedStyle Compute(const TiXmlElement& element, const ComputedStyle& parent,
                        const ViewportSize& viewport) const;
  // One declaration over what the cascade set before it; an unreadable value changes nothing.
  // False when the value is one the property cannot take, the style then untouched.
  bool ApplyValue(StyleProperty property, std::string_view value, const ComputedStyle& parent,
                  const ViewportSize& viewport, ComputedStyle& style) const;

  // paint_servers.cpp: fill and stroke values to paints. valid is false for a value that
  // is no paint at all.
  Paint ResolvePaint(std::string_view text, bool& valid) const override;
  // The memos are keyed by the element that holds the stops or the content, which the
  // gradients and patterns that refer to it by href share.
  Paint GradientPaint(const TiXmlElement& gradient, PaintMemo& byStopOwner) const;
  // The gradient the element's href chain gives its stops, or null when none has any.
  const TiXmlElement* StopOwner(const TiXmlElement& gradient) const;
  std::vector<GradientStop> ReadStops(const TiXmlElement& owner) const;
  GradientStop ReadStop(const TiXmlElement& stop, double previousOffset) const;
  // gradient_servers.cpp: the gradient read whole for drawing in bands, kept for as long as
  // the resolver lives; null when it has no stops.
  const GradientServer* KeepGradient(const TiXmlElement& gradient);
  Rgb InheritedColour(const TiXmlElement& element, double& alpha) const;
  Paint PatternPaint(const TiXmlElement& pattern, PaintMemo& byContentOwner) const;

  StyleCascade cascade;
  const ElementIndex& index;
  // What the properties that are not inherited start from at every element, made once.
  const ComputedStyle initial;
  PaintMemo paintServers;                      // every gradient and pattern of the document
  std::deque<GradientServer> gradientServers;  // a deque: the paints point into it
};

}  // namespace korvane
