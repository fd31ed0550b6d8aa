// Gradient bands worked out by hand: how many, where they end, the colour at each middle, and
// the step that grows when there would be too many.
#include "full_svg/gradient_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace korvane {
namespace {

GradientStop Stop(double offset, Rgb colour, double opacity = 1) {
  return GradientStop{offset, colour, opacity};
}

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kDarkRed{8, 0, 0};

// "from..to #rrggbb" with alpha in 255ths where it is not opaque, for readable failures.
std::string Describe(const GradientBand& band) {
  char text[96];
  std::snprintf(text, sizeof text, "%g..%g #%02x%02x%02x", band.from, band.to, band.colour.red,
                band.colour.green, band.colour.blue);
  std::string described = text;
  if (band.alpha != 1) described += " alpha " + std::to_string(std::lround(band.alpha * 255));
  return described;
}

std::vector<std::string> Describe(const std::vector<GradientBand>& bands) {
  std::vector<std::string> described;
  for (const GradientBand& band : bands) described.push_back(Describe(band));
  return described;
}

TEST(GradientBands, FewBandsWhereTheStopsDifferLittle) {
  struct Case {
    const char* name;
    std::vector<GradientStop> stops;
    SpreadMethod spread;
    double tMin, tMax;
    int step;
    std::vector<std::string> bands;
  };
  const std::vector<GradientStop> darkening = {Stop(0, kBlack), Stop(1, kDarkRed)};
  const Case cases[] = {
      {"the largest step: one band per stretch, its middle colour",
       {Stop(0, kBlack), Stop(1, kWhite)},
       SpreadMethod::kPad,
       0,
       1,
       kLargestColourStep,
       {"0..1 #808080"}},
      {"stops inside 0..1 pad their ends, 8 apart is two bands of step 4",
       {Stop(0.25, kBlack), Stop(0.75, kDarkRed)},
       SpreadMethod::kPad,
       0,
       1,
       4,
       {"0..0.25 #000000", "0.25..0.5 #020000", "0.5..0.75 #060000", "0.75..1 #080000"}},
      {"two stops at one offset: the colour jumps there",
       {Stop(0, {255, 0, 0}), Stop(0.5, {255, 0, 0}), Stop(0.5, {0, 0, 255}), Stop(1, {0, 0, 255})},
       SpreadMethod::kPad,
       -3,
       3,
       4,
       {"-3..0.5 #ff0000", "0.5..3 #0000ff"}},
      {"reflect: the mirrored periods join their ends",
       darkening,
       SpreadMethod::kReflect,
       0,
       3,
       4,
       {"0..0.5 #020000", "0.5..1.5 #060000", "1.5..2.5 #020000", "2.5..3 #060000"}},
      {"repeat: cut to the stretch asked for, below zero too",
       darkening,
       SpreadMethod::kRepeat,
       -0.5,
       1.25,
       4,
       {"-0.5..0 #060000", "0..0.5 #020000", "0.5..1 #060000", "1..1.25 #020000"}},
      {"opacity is a channel like the others",
       {Stop(0, kWhite, 1), Stop(1, kWhite, 0.5)},
       SpreadMethod::kPad,
       0,
       1,
       64,
       {"0..0.5 #ffffff alpha 223", "0.5..1 #ffffff alpha 159"}},
  };
  for (const Case& c : cases) {
    const BandPlan plan = PlanGradientBands(c.stops, c.spread, c.tMin, c.tMax, c.step);
    EXPECT_EQ(Describe(plan.bands), c.bands) << c.name;
    EXPECT_EQ(plan.colourStep, c.step) << c.name;
  }
}

// Black to white at step 4: ceil(255 / 4) = 64 bands of 1/64, the first at 255/128 (2), the
// last at 255 * 127/128 (253), and the pads at each end in the stops' own colours.
TEST(GradientBands, NeighboursDifferByAtMostTheStepAndCoverTheStretchWithoutGaps) {
  const BandPlan plan =
      PlanGradientBands({Stop(0, kBlack), Stop(1, kWhite)}, SpreadMethod::kPad, -1, 2, 4);
  ASSERT_EQ(plan.bands.size(), 66u);
  EXPECT_EQ(Describe(plan.bands.front()), "-1..0 #000000");
  EXPECT_EQ(Describe(plan.bands[1]), "0..0.015625 #020202");
  EXPECT_EQ(Describe(plan.bands[64]), "0.984375..1 #fdfdfd");
  EXPECT_EQ(Describe(plan.bands.back()), "1..2 #ffffff");
  for (std::size_t i = 1; i < plan.bands.size(); ++i) {
    EXPECT_EQ(plan.bands[i].from, plan.bands[i - 1].to) << i;
    EXPECT_LE(std::abs(plan.bands[i].colour.red - plan.bands[i - 1].colour.red), 4) << i;
  }
}

TEST(GradientBands, TheStepGrowsWhereTheBandsWouldBeTooManyAndGivesUpBeyondTheLargest) {
  const std::vector<GradientStop> stops = {Stop(0, kBlack), Stop(1, kWhite)};
  // A hundred periods: step 25 takes 11 bands a period (1,100), step 26 ten (1,000).
  const BandPlan grown = PlanGradientBands(stops, SpreadMethod::kRepeat, 0, 100, 4);
  EXPECT_EQ(grown.colourStep, 26);
  EXPECT_EQ(grown.bands.size(), 1000u);
  // At the largest step a stretch is one band, so a period of one stretch is one colour.
  const BandPlan flat = PlanGradientBands(stops, SpreadMethod::kRepeat, 0, 1e6, 4);
  EXPECT_EQ(flat.colourStep, kLargestColourStep);
  EXPECT_EQ(Describe(flat.bands), std::vector<std::string>{"0..1e+06 #808080"});
  // Two bands a period at least: a million periods never fit, and a range of 1e300 is refused
  // before any is laid.
  const std::vector<GradientStop> twoStretches = {Stop(0, kBlack), Stop(0.5, kWhite),
                                                  Stop(1, {255, 0, 0})};
  EXPECT_TRUE(PlanGradientBands(twoStretches, SpreadMethod::kRepeat, 0, 1e6, 4).bands.empty());
  EXPECT_TRUE(
      PlanGradientBands(twoStretches, SpreadMethod::kReflect, -1e300, 1e300, 4).bands.empty());
  // Padded, any range is a few bands.
  EXPECT_EQ(PlanGradientBands(stops, SpreadMethod::kPad, -1e300, 1e300, 4).bands.size(), 66u);
}

TEST(GradientBands, OpaqueNeighboursOfOneNumberedColourMerge) {
  const auto code = [](const Rgb& colour) { return colour.red < 128 ? 1 : 2; };
  BandPlan opaque =
      PlanGradientBands({Stop(0, kBlack), Stop(1, kWhite)}, SpreadMethod::kPad, -1, 2, 4);
  MergeBandsOfOneCode(opaque.bands, code);
  // Band 32 of 64 is the first at 128 or more (255 * 32.5/64 = 129.5).
  ASSERT_EQ(opaque.bands.size(), 2u);
  EXPECT_EQ(opaque.bands[0].from, -1);
  EXPECT_EQ(opaque.bands[0].to, 0.5);
  EXPECT_EQ(opaque.bands[1].to, 2);
  // Translucent bands blend with what lies below, so one code does not make them one colour.
  BandPlan fading =
      PlanGradientBands({Stop(0, kWhite, 1), Stop(1, kWhite, 0)}, SpreadMethod::kPad, 0, 1, 4);
  const std::size_t bands = fading.bands.size();
  MergeBandsOfOneCode(fading.bands, code);
  EXPECT_EQ(fading.bands.size(), bands);
}

}  // namespace
}  // namespace korvane
