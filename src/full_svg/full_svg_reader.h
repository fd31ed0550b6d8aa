// The full SVG reading: the document as a renderer draws it, turned into the same shapes the
// subset reader makes, so that nothing after reading knows which reader ran.
#pragma once

#include <cstddef>

class TiXmlElement;

namespace korvane {

// The walk's stack: a level of elements takes 760 to 3,400 bytes (a use of a symbol in the
// sanitizer build), the geometry at the deepest level a reserve. The walk stops where its
// stack ends, whatever it is; this one lets every kind of level reach the walk's deepest.
constexpr std::size_t kWalkStackBytesPerLevel = 4096;
constexpr std::size_t kWalkStackReserve = std::size_t{1} << 20;
constexpr std::size_t kFullReadingStackBytes =
    2 * kWalkStackReserve + std::size_t{24000} * kWalkStackBytesPerLevel;

class SvgLoader;

// Adds a shape for every painted area below the root svg element, in painter's order, in the
// root's user space. True when at least one shape was added; the reasons elements were
// skipped go to the drawing's rejections either way. A document that cannot be read at all
// (use elements expanding without bound) gives false with the drawing's failureReason set.
bool ReadFullSvgDocument(SvgLoader& drawing, const TiXmlElement& root);

// The tolerance when none is given: a thousandth of the larger side of the root's viewBox
// (or of its width and height when it has none).
double DefaultTolerance(const TiXmlElement& root);

}  // namespace korvane
