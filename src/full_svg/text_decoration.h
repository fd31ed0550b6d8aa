// text-decoration lines: underline, overline and line-through as the rectangles a renderer
// draws under, over and through the glyphs of the element that declares them, in that
// element's font metrics and paint.
#pragma once

#include <cstddef>
#include <vector>

#include "full_svg/subpath.h"
#include "full_svg/text_content.h"
#include "full_svg/text_fonts.h"
#include "full_svg/text_layout.h"

namespace korvane {

struct DecorationArea {
  std::size_t source = 0;  // the element that declares it, whose paint it takes
  bool overText = false;   // line-through is drawn over the glyphs, the others under them
  Subpath rectangle;
};

// One rectangle per decorated element and stretch of its glyphs on one unturned baseline.
std::vector<DecorationArea> DecorationAreas(const CollectedText& text, const TextLayout& layout,
                                            FontLibrary& fonts);

}  // namespace korvane
