// A gradient as flat bands: LDraw has one colour per triangle, so a gradient becomes bands of
// one colour each along its parameter t, as wide as they can be while each differs from its
// neighbours by at most a colour step, which makes them invisible at the default step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "full_svg/gradient_mean.h"

namespace korvane {

enum class SpreadMethod { kPad, kReflect, kRepeat };

// Per channel, of 255: below what the eye tells apart between neighbouring flat bands.
constexpr int kDefaultColourStep = 4;
// With a step this large every stretch between two stops is one band.
constexpr int kLargestColourStep = 255;
// A gradient that would need more bands than this takes a larger step instead: a repeating
// gradient over a large area could otherwise ask for millions.
constexpr std::size_t kMaxGradientBands = 1024;

// One band: the stretch of t it covers and the colour the gradient has at its middle, alpha
// already rounded to a 255th so that an opaque band is exactly 1.
struct GradientBand {
  double from = 0, to = 0;
  Rgb colour;
  double alpha = 1;
};

struct BandPlan {
  // In order of t, each starting where the one before ends, from tMin to tMax. Empty when not
  // even the largest step keeps the count within the bound.
  std::vector<GradientBand> bands;
  // The step the bands keep: the one asked for, or larger where the bound made it grow.
  int colourStep = 0;
};

// The bands over t from tMin to tMax for stops whose offsets never decrease; the spread
// method decides what lies outside 0..1.
BandPlan PlanGradientBands(const std::vector<GradientStop>& stops, SpreadMethod spread, double tMin,
                           double tMax, int colourStep, std::size_t maxBands = kMaxGradientBands);

// Merges neighbouring opaque bands that the mesh draws in one colour anyway (numbered colours:
// colourCode gives the same code to both), so that they become one shape.
void MergeBandsOfOneCode(std::vector<GradientBand>& bands,
                         const std::function<std::int32_t(const Rgb&)>& colourCode);

}  // namespace korvane
