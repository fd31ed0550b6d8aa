// SVG 2 reads an arc's radii as any number and draws with their sizes; SVG 1.1's grammar, which
// the path parser follows, refused a signed radius and with it the rest of the path. Drawing
// programs write such radii (an ellipse of radius -21 as a shadow), and renderers draw them.
#pragma once

#include <string>

namespace korvane {

// The path data with the sign of every arc radius turned into a blank, so that the parser
// reads the radius's size; false, and nothing written, when no radius had a sign. Scanning
// stops at the first text that is no path data, where the parser stops too.
bool WithoutArcRadiusSigns(const char* data, std::string& unsignedData);

}  // namespace korvane
