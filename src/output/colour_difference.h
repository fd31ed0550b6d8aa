// How different two colours look: CIELAB from sRGB, and the CIEDE2000 difference between them.
#pragma once

#include <cstdint>

namespace korvane {

struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct LabColour {
  double lightness = 0.0;
  double a = 0.0;
  double b = 0.0;
};

// An 8-bit sRGB colour (IEC 61966-2-1) in CIELAB relative to sRGB's own D65 white, so white
// is L 100, a 0, b 0 exactly.
LabColour LabFromSrgb(const RgbColour& colour);

// CIEDE2000 with kL = kC = kH = 1, as LittleCMS computes it (checked against the published
// test pairs).
double Ciede2000(const LabColour& first, const LabColour& second);

}  // namespace korvane
