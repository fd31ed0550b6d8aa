#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Deeper documents are refused before the XML reader sees them. The reader recurses once per
// level and looks up its document by walking to the root from every new element, so its time
// grows with the square of the depth: about 1.3 s at this limit, minutes at 100,000 levels.
// A shape inside 10,000 levels of groups still converts; no real drawing comes near this.
constexpr std::size_t kMaxNestingDepth = 12000;

// The XML reader checks every new attribute against all earlier ones of its element, so its
// time grows with the square of their count: 50,000 attributes on one rect took 35 s. An
// element with more is refused; real ones have a few dozen at most.
constexpr std::size_t kMaxAttributesPerElement = 1000;

struct MarkupMeasure {
  std::size_t depth = 0;
  // The most attributes on one element, counted as the '=' outside quoted values of its tag
  // (exact for a well-formed tag), and where that element's tag begins.
  std::size_t mostAttributes = 0;
  std::size_t mostAttributesAt = 0;
};

// The depth and the widest element of an XML text, found without building a tree.
MarkupMeasure MeasureMarkup(const std::string& text);

// The deepest element nesting of an XML text, found without building a tree. Comments, CDATA,
// declarations and quoted attribute values are passed over as the XML reader passes them, so
// for a well-formed document this is its exact depth, and for a broken one it is never less
// than the depth the reader would reach before giving up.
std::size_t MeasureNestingDepth(const std::string& text);

}  // namespace korvane
