// The font size where nothing sets one: CSS's "medium", 16 px, as renderers take it. The em and
// ex of lengths outside any font-size, and text of no font-size, are of this size.
#pragma once

namespace korvane {

constexpr double kMediumFontSize = 16;

}  // namespace korvane
