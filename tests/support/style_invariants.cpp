/*
 * Feeds arbitrary bytes to the style resolver through a small fixed document and checks the styles
 * that come out. The bytes go in as the sheet's text and as attribute values, after which the
 * index and resolver are built on the finished tree. A walk from the root then computes each
 * child's style from its parent's and stops at the first value out of range, naming the element.
 */
#include "support/style_invariants.h"

#include <tinyxml.h>

#include <cmath>
#include <vector>

#include "full_svg/element_index.h"
#include "full_svg/style.h"

namespace korvane::test {

namespace {

// Gradients, a pattern, a group and shapes, with ids and classes for the sheet to match.
constexpr const char* kSkeleton =
    R"(<svg id="s" class="a"><style/><defs><linearGradient id="g" class="a">)"
    R"(<stop class="b"/><stop id="x" offset="1"/></linearGradient>)"
    R"(<radialGradient id="h" href="#g"/><pattern id="p"><rect class="c"/></pattern></defs>)"
    R"(<g id="a" class="a b"><rect id="r" class="b c"/><circle class="c"/><path/></g></svg>)";

constexpr const char* kAttributes[] = {
    "style", "fill",    "stroke",    "stroke-width", "stroke-dasharray",
    "color", "opacity", "stop-color"};

// NaN fails both comparisons, so it counts as out of range.
bool InUnitRange(double value) {
  return value >= 0 && value <= 1;
}

std::string CheckPaint(const Paint& paint, const char* which) {
  if (!InUnitRange(paint.alpha)) return std::string(which) + " alpha out of 0..1";
  return "";
}

std::string CheckStyle(const ComputedStyle& style) {
  for (const std::string& problem :
       {CheckPaint(style.fill, "fill"), CheckPaint(style.stroke, "stroke")})
    if (!problem.empty()) return problem;
  if (!InUnitRange(style.fillOpacity) || !InUnitRange(style.strokeOpacity) ||
      !InUnitRange(style.opacity) || !InUnitRange(style.colorAlpha))
    return "an opacity out of 0..1";
  if (!std::isfinite(style.strokeWidth) || style.strokeWidth < 0) return "bad stroke width";
  if (!std::isfinite(style.miterLimit) || style.miterLimit < 1) return "bad miter limit";
  if (!std::isfinite(style.dashOffset)) return "bad dash offset";
  if (DashArray(style).size() % 2 != 0) return "odd dash array";
  bool anyDash = false;
  for (const double dash : DashArray(style)) {
    if (!std::isfinite(dash) || dash < 0) return "bad dash length";
    anyDash = anyDash || dash > 0;
  }
  // A dash array that is set must hold at least one length above zero; one with no lengths at all
  // fails here as well.
  if (style.dashArray != nullptr && !anyDash) return "all-zero dash array";
  return "";
}

}  // namespace

std::string CheckStyleResolution(const std::string& styleBytes) {
  TiXmlDocument document;
  document.Parse(kSkeleton, nullptr, TIXML_ENCODING_UTF8);
  TiXmlElement* root = document.RootElement();
  // A fault in the skeleton itself is reported as such, not blamed on the bytes.
  if (root == nullptr) return "the skeleton document does not parse";
  TiXmlText sheet(styleBytes);
  sheet.SetCDATA(true);
  // The skeleton must keep <style> as a direct child of the root, or this lookup gives null. The
  // tree stores a copy of the local text node.
  root->FirstChildElement("style")->InsertEndChild(sheet);
  // Every element but the root gets the bytes in one of the attributes, in turn.
  std::vector<TiXmlElement*> pending{root};
  std::vector<TiXmlElement*> elements;
  while (!pending.empty()) {
    // Taking from the back visits the last child first, so the order is <svg>, <g>, <path> and so
    // on. Index 1, the <g>, therefore gets "fill", and index 8, the <radialGradient>, wraps round
    // to "style".
    TiXmlElement* element = pending.back();
    pending.pop_back();
    elements.push_back(element);
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      pending.push_back(child);
  }
  for (std::size_t i = 1; i < elements.size(); ++i)
    elements[i]->SetAttribute(kAttributes[i % std::size(kAttributes)], styleBytes);

  // Built after the last change to the tree, so both see the sheet and the attributes in their
  // final state.
  const ElementIndex index(*root);
  const StyleResolver resolver(*root, index);
  std::vector<std::pair<const TiXmlElement*, ComputedStyle>> walk{
      {root, resolver.Compute(*root, ComputedStyle{}, {100, 100})}};
  while (!walk.empty()) {
    // A copy, not a reference: the pop destroys the entry, and the style is still needed for the
    // children.
    const auto [element, style] = walk.back();
    walk.pop_back();
    const std::string problem = CheckStyle(style);
    if (!problem.empty()) return problem + " on <" + element->ValueStr() + ">";
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
      walk.emplace_back(child, resolver.Compute(*child, style, {100, 100}));
  }
  return "";
}

}  // namespace korvane::test
