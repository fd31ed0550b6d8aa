// The fidelity check's judgement on pictures made by hand: a gradient in the converter's bands
// passes at the step they were made with; one colour, coarser bands, or a flat colour a little
// further off than renderers round, fail.
#include "pictures/picture_agreement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "full_svg/gradient_bands.h"

namespace korvane {
namespace {

// Gentle enough that no pixel's neighbourhood varies past the flat tolerance: the whole
// gradient is judged as shading, none of it left out as edge.
constexpr int kWidth = 400;
constexpr int kHeight = 8;
const std::vector<GradientStop> kStops = {{0, Rgb{40, 90, 200}, 1}, {1, Rgb{140, 150, 120}, 1}};
// One colour over runs of 20 pixels: most neighbourhoods are flat, yet it is shading.
const std::vector<GradientStop> kGentleStops = {{0, Rgb{40, 90, 200}, 1},
                                                {1, Rgb{60, 100, 190}, 1}};

using Shade = std::function<Rgb(double t)>;

Picture PictureOf(const Shade& shade) {
  Picture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb colour = shade((x + 0.5) / kWidth);
      picture.pixels.push_back(Pixel({colour.red, colour.green, colour.blue, 255}));
    }
  return picture;
}

std::uint8_t Mix(int from, int to, double t) {
  return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

// As a renderer draws the gradient: its exact colour at every pixel, rounded.
Shade GradientOf(const std::vector<GradientStop>& stops) {
  return [from = stops.front().colour, to = stops.back().colour](double t) {
    return Rgb{Mix(from.red, to.red, t), Mix(from.green, to.green, t), Mix(from.blue, to.blue, t)};
  };
}

Shade Bands(int colourStep) {
  const BandPlan plan = PlanGradientBands(kStops, SpreadMethod::kPad, 0, 1, colourStep);
  return [bands = plan.bands](double t) {
    for (const GradientBand& band : bands)
      if (t < band.to) return band.colour;
    return bands.back().colour;
  };
}

Shade Offset(const Shade& shade, int by) {
  return [shade, by](double t) {
    const Rgb colour = shade(t);
    return Rgb{static_cast<std::uint8_t>(colour.red + by), colour.green, colour.blue};
  };
}

TEST(PictureAgreement, ShadingIsJudgedByTheBandStepAndFlatColoursByRounding) {
  const Shade flat = [](double) { return Rgb{90, 120, 160}; };
  const Shade gradient = GradientOf(kStops), gentle = GradientOf(kGentleStops);
  struct Case {
    const char* name;
    Shade drawing, mesh;
    int colourStep;
    bool agrees;
  };
  const Case cases[] = {
      {"bands at the default step", gradient, Bands(kDefaultColourStep), kDefaultColourStep, true},
      {"bands at step 2", gradient, Bands(2), 2, true},
      {"the gradient in one colour", gradient, flat, kDefaultColourStep, false},
      {"bands four times as coarse as the step", gradient, Bands(16), kDefaultColourStep, false},
      {"shading 3 off: half the default step and rounding", gradient, Offset(gradient, 3),
       kDefaultColourStep, true},
      {"shading 3 off at step 2", gradient, Offset(gradient, 3), 2, false},
      {"shading 4 off", gradient, Offset(gradient, 4), kDefaultColourStep, false},
      {"gentle shading 3 off", gentle, Offset(gentle, 3), kDefaultColourStep, true},
      {"gentle shading 4 off", gentle, Offset(gentle, 4), kDefaultColourStep, false},
      {"a flat colour 2 off", flat, Offset(flat, 2), kDefaultColourStep, true},
      {"a flat colour 3 off, whatever the step", flat, Offset(flat, 3), 16, false},
  };
  for (const Case& c : cases) {
    const Agreement agreement =
        ScoreAgreement(PictureOf(c.mesh), PictureOf(c.drawing), c.colourStep);
    EXPECT_EQ(agreement.compared, (kWidth - 4) * (kHeight - 4)) << c.name;
    EXPECT_EQ(agreement.Share() >= 0.99, c.agrees) << c.name << ": " << agreement.Share();
  }
}

}  // namespace
}  // namespace korvane
