// How a document is read: the narrow subset by default, or the full SVG reading.
#pragma once

namespace korvane {

struct ReadingOptions {
  // Reads styles, transforms, strokes, the whole path grammar and everything else a renderer
  // draws; without it the narrow subset is read, byte for byte as it always was.
  bool fullSvg = false;
  // The largest distance, in the root's user units, between a curve and the straight edges
  // that replace it. Zero: derived from the size of the drawing.
  double tolerance = 0;
};

}  // namespace korvane
