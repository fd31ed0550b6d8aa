#pragma once

#include <cstddef>
#include <string>

namespace korvane {

// Deeper documents are refused before the XML reader sees them. The reader recurses once per
// level and looks up its document by walking to the root from every new element, so its time
// grows with the square of the depth: about 1.3 s at this limit, minutes at 100,000 levels.
// A shape inside 10,000 levels of groups still converts; no real drawing comes near this.
constexpr std::size_t kMaxNestingDepth = 12000;

// The deepest element nesting of an XML text, found without building a tree. Comments, CDATA,
// declarations and quoted attribute values are passed over as the XML reader passes them, so
// for a well-formed document this is its exact depth, and for a broken one it is never less
// than the depth the reader would reach before giving up.
std::size_t MeasureNestingDepth(const std::string& text);

}  // namespace korvane
