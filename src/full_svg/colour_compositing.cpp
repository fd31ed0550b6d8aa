/*
 * Blends straight-alpha colours in doubles: WithAlpha builds a layer, CompositeOver stacks two
 * layers, and RoundedColour makes the 8-bit result once the stacking is done.
 */
#include "full_svg/colour_compositing.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

std::uint8_t RoundedChannel(double channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 255.0)));
}

}  // namespace

StraightColour WithAlpha(const Rgb& colour, double alpha) {
  return StraightColour{static_cast<double>(colour.red), static_cast<double>(colour.green),
                        static_cast<double>(colour.blue), std::clamp(alpha, 0.0, 1.0)};
}

StraightColour CompositeOver(const StraightColour& source, const StraightColour& destination) {
  // The share of the destination that shows through. Red at alpha 0.5 over opaque white gives
  // below 0.5 and alpha 1, so green is 0.5 * 0 + 0.5 * 255 = 127.5, which RoundedColour makes 128.
  const double below = destination.alpha * (1 - source.alpha);
  const double alpha = source.alpha + below;
  // Nothing over nothing stays nothing; its colour is never seen.
  if (!(alpha > 0)) return kNothing;
  const auto channel = [&](double top, double bottom) {
    return (source.alpha * top + below * bottom) / alpha;
  };
  return StraightColour{channel(source.red, destination.red),
                        channel(source.green, destination.green),
                        channel(source.blue, destination.blue), alpha};
}

Rgb RoundedColour(const StraightColour& colour) {
  return Rgb{RoundedChannel(colour.red), RoundedChannel(colour.green), RoundedChannel(colour.blue)};
}

}  // namespace korvane
