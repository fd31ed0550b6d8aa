/*
 * Picks the scales, puts the viewBox's corner on the viewport's, then shares out the space left
 * over by alignment.
 */
#include "full_svg/viewport.h"

#include <algorithm>
#include <cmath>

namespace korvane {

Affine ViewBoxTransform(const ViewBox& box, const AspectRatio& ratio,
                        const ViewportRect& viewport) {
  double scaleX = viewport.width / box.width;
  double scaleY = viewport.height / box.height;
  if (!ratio.none)
    scaleX = scaleY = ratio.slice ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
  double translateX = viewport.x - box.x * scaleX;
  double translateY = viewport.y - box.y * scaleY;
  if (!ratio.none) {
    // A 100 by 50 box meeting a 200 by 200 viewport scales by 2, leaving 100 in height; alignY 0.5
    // moves it down 50.
    translateX += (viewport.width - box.width * scaleX) * ratio.alignX;
    translateY += (viewport.height - box.height * scaleY) * ratio.alignY;
  }
  return Affine{scaleX, 0, 0, scaleY, translateX, translateY};
}

}  // namespace korvane
