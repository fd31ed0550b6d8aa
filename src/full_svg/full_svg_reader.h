// The full SVG reading: the document as a renderer draws it, turned into the same shapes the
// subset reader makes, so that nothing after reading knows which reader ran.
#pragma once

class TiXmlElement;

namespace korvane {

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
