// How a document is read: the narrow subset by default, or the full SVG reading.
#pragma once

#include <cstdint>
#include <functional>

namespace korvane {

struct ReadingOptions {
  // Reads styles, transforms, strokes, the whole path grammar and everything else a renderer
  // draws; without it the narrow subset is read, byte for byte as it always was.
  bool fullSvg = false;
  // The largest distance, in the root's user units, between a curve and the straight edges
  // that replace it. Zero: derived from the size of the drawing.
  double tolerance = 0;
  // The largest difference per colour channel, of 255, between neighbouring bands of a
  // gradient.
  int colourStep = 4;
  // The full reading's bounds on what a drawing may ask for: the straight edges the whole
  // drawing flattens to, and the elements use elements may add to its own (and twice as many
  // points). Beyond either the drawing is refused at once. Zero: the reading's own bound.
  double maxDrawnEdges = 0;
  double maxUseElements = 0;
  // With numbered colours, the code each direct colour (0x2RRGGBB) becomes, so that the
  // reading draws neighbouring bands of one code as one shape. Empty: direct colours.
  std::function<std::int32_t(std::int32_t)> numberedColour;
  // What the full reading composites every painted area over: a colour (0xRRGGBB) and its
  // alpha. Alpha 0, the default, is nothing: translucency over nothing is then drawn or left
  // out by its own alpha.
  std::uint32_t backgroundColour = 0;
  double backgroundAlpha = 0;
};

}  // namespace korvane
