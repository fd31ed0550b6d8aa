// The full SVG reading: the document as a renderer draws it, turned into the same shapes the
// subset reader makes, so that nothing after reading knows which reader ran.
#pragma once

class TiXmlElement;

namespace korvane {

class SvgLoader;

// Adds a shape for every painted area below the root svg element, in painter's order, in the
// root's user space. True when at least one shape was added; the reasons elements were
// skipped go to the drawing's rejections either way.
bool ReadFullSvgDocument(SvgLoader& drawing, const TiXmlElement& root);

}  // namespace korvane
