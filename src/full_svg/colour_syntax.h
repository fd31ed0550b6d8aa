// The colour grammar behind ParseColour, on a view of the text for the value readers.
#pragma once

#include <string_view>

#include "full_svg/style.h"

namespace korvane {

bool ParseColourText(std::string_view text, Rgb& colour, double& alpha);

}  // namespace korvane
