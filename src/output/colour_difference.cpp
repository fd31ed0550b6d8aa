#include "output/colour_difference.h"

#include <lcms2.h>

#include <cmath>

namespace korvane {

namespace {

// Linear sRGB to CIE XYZ, from the sRGB primaries and the D65 white at full precision (the
// standard's own table rounds it to four decimals); the white is then 0.95047, 1, 1.08883.
constexpr double kSrgbToXyz[3][3] = {
    {0.4124564, 0.3575761, 0.1804375},
    {0.2126729, 0.7151522, 0.0721750},
    {0.0193339, 0.1191920, 0.9503041},
};
// sRGB's decoding: a straight segment near black, then a 2.4 power.
constexpr double kLinearSegmentEnd = 0.04045;
constexpr double kLinearSegmentSlope = 12.92;
constexpr double kCurveOffset = 0.055;
constexpr double kCurveExponent = 2.4;

double LinearFromEncoded(std::uint8_t value) {
  const double encoded = value / 255.0;
  if (encoded <= kLinearSegmentEnd) return encoded / kLinearSegmentSlope;
  return std::pow((encoded + kCurveOffset) / (1 + kCurveOffset), kCurveExponent);
}

cmsCIEXYZ XyzOf(const double (&linear)[3]) {
  double xyz[3];
  for (int row = 0; row < 3; ++row)
    xyz[row] = kSrgbToXyz[row][0] * linear[0] + kSrgbToXyz[row][1] * linear[1] +
               kSrgbToXyz[row][2] * linear[2];
  return cmsCIEXYZ{xyz[0], xyz[1], xyz[2]};
}

}  // namespace

LabColour LabFromSrgb(const RgbColour& colour) {
  const double linear[3] = {LinearFromEncoded(colour.red), LinearFromEncoded(colour.green),
                            LinearFromEncoded(colour.blue)};
  // The white is the matrix's own image of 1, 1, 1, so white maps to L 100, a 0, b 0 exactly.
  const double white[3] = {1.0, 1.0, 1.0};
  const cmsCIEXYZ whitePoint = XyzOf(white);
  const cmsCIEXYZ xyz = XyzOf(linear);
  cmsCIELab lab;
  cmsXYZ2Lab(&whitePoint, &lab, &xyz);
  return LabColour{lab.L, lab.a, lab.b};
}

double Ciede2000(const LabColour& first, const LabColour& second) {
  const cmsCIELab one{first.lightness, first.a, first.b};
  const cmsCIELab other{second.lightness, second.a, second.b};
  return cmsCIE2000DeltaE(&one, &other, 1.0, 1.0, 1.0);
}

}  // namespace korvane
