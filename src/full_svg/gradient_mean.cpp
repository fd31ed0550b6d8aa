#include "full_svg/gradient_mean.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

struct Premultiplied {
  double red = 0, green = 0, blue = 0, alpha = 0;

  void AddStretch(const GradientStop& stop, double length) {
    red += stop.colour.red * stop.opacity * length;
    green += stop.colour.green * stop.opacity * length;
    blue += stop.colour.blue * stop.opacity * length;
    alpha += stop.opacity * length;
  }
};

std::uint8_t Channel(double premultiplied, double alpha) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(premultiplied / alpha, 0.0, 255.0)));
}

bool SameAppearance(const GradientStop& a, const GradientStop& b) {
  return a.colour.red == b.colour.red && a.colour.green == b.colour.green &&
         a.colour.blue == b.colour.blue && a.opacity == b.opacity;
}

}  // namespace

Paint MeanGradientPaint(const std::vector<GradientStop>& stops) {
  Paint paint;
  if (stops.empty()) return paint;
  // A linear stretch between two stops averages to the mean of its ends.
  Premultiplied sum;
  sum.AddStretch(stops.front(), stops.front().offset);
  for (std::size_t index = 0; index + 1 < stops.size(); ++index) {
    const double length = (stops[index + 1].offset - stops[index].offset) / 2;
    sum.AddStretch(stops[index], length);
    sum.AddStretch(stops[index + 1], length);
  }
  sum.AddStretch(stops.back(), 1 - stops.back().offset);
  paint.approximated = std::any_of(stops.begin(), stops.end(), [&](const GradientStop& stop) {
    return !SameAppearance(stop, stops.front());
  });
  if (sum.alpha <= 0) return paint;
  paint.painted = true;
  paint.colour =
      Rgb{Channel(sum.red, sum.alpha), Channel(sum.green, sum.alpha), Channel(sum.blue, sum.alpha)};
  // Equal opacities are taken as they stand: the sum of the stretches may miss 1 by a bit,
  // which would make an opaque gradient look translucent to the reader.
  const bool evenOpacity = std::all_of(stops.begin(), stops.end(), [&](const GradientStop& stop) {
    return stop.opacity == stops.front().opacity;
  });
  paint.alpha = evenOpacity ? stops.front().opacity : std::min(sum.alpha, 1.0);
  return paint;
}

}  // namespace korvane
