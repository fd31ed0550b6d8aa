#include "full_svg/gradient_bands.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

// A colour with its opacity, all four on the scale of 255, so that one step measures each.
struct Shade {
  double red = 0, green = 0, blue = 0, alpha = 0;
};

Shade ShadeOf(const GradientStop& stop) {
  return {double(stop.colour.red), double(stop.colour.green), double(stop.colour.blue),
          std::clamp(stop.opacity, 0.0, 1.0) * 255};
}

Shade Mix(const Shade& from, const Shade& to, double fraction) {
  const auto mix = [fraction](double a, double b) { return a + (b - a) * fraction; };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue),
          mix(from.alpha, to.alpha)};
}

double LargestDifference(const Shade& a, const Shade& b) {
  return std::max({std::fabs(a.red - b.red), std::fabs(a.green - b.green),
                   std::fabs(a.blue - b.blue), std::fabs(a.alpha - b.alpha)});
}

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

GradientBand BandOf(double from, double to, const Shade& shade) {
  return {from, to, Rgb{Channel(shade.red), Channel(shade.green), Channel(shade.blue)},
          Channel(shade.alpha) / 255.0};
}

bool LookAlike(const GradientBand& a, const GradientBand& b) {
  return a.colour.red == b.colour.red && a.colour.green == b.colour.green &&
         a.colour.blue == b.colour.blue && a.alpha == b.alpha;
}

// The bands being laid out, kept to the stretch of t that is wanted; a band that looks like
// the one before it widens that one instead.
class BandRun {
 public:
  BandRun(double tMin, double tMax) : tMin_(tMin), tMax_(tMax) {}

  void Append(GradientBand band) {
    band.from = std::max(band.from, tMin_);
    band.to = std::min(band.to, tMax_);
    if (!(band.to > band.from)) return;
    if (!bands.empty() && LookAlike(bands.back(), band)) {
      bands.back().to = band.to;
      return;
    }
    bands.push_back(band);
  }

  std::vector<GradientBand> bands;

 private:
  double tMin_, tMax_;
};

// The bands of one period, t from 0 to 1, the first and last stops padding the ends: each
// stretch between two stops in bands of equal width, as few as keep neighbours within a step.
std::vector<GradientBand> PeriodBands(const std::vector<GradientStop>& stops, int colourStep) {
  struct Knot {
    double t;
    Shade shade;
  };
  std::vector<Knot> knots;
  knots.push_back({0, ShadeOf(stops.front())});
  for (const GradientStop& stop : stops)
    knots.push_back({std::clamp(stop.offset, knots.back().t, 1.0), ShadeOf(stop)});
  knots.push_back({1, ShadeOf(stops.back())});
  BandRun run(0, 1);
  for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
    const Knot& start = knots[i];
    const Knot& end = knots[i + 1];
    const double length = end.t - start.t;
    if (!(length > 0)) continue;  // two stops at one offset: the colour jumps there
    // The difference of two stops is a whole number of 255ths in each colour channel; the
    // allowance keeps a difference of exactly n steps at n bands despite rounding.
    const double steps = LargestDifference(start.shade, end.shade) / colourStep;
    const int count = std::max(1, static_cast<int>(std::ceil(steps - 1e-9)));
    for (int k = 0; k < count; ++k) {
      const double from = start.t + length * k / count;
      const double to = k + 1 == count ? end.t : start.t + length * (k + 1) / count;
      run.Append(BandOf(from, to, Mix(start.shade, end.shade, (k + 0.5) / count)));
    }
  }
  return run.bands;
}

// The period's bands laid over tMin..tMax as the spread method repeats them; false when they
// come to more than maxBands.
bool LayOut(const std::vector<GradientBand>& period, const std::vector<GradientStop>& stops,
            SpreadMethod spread, double tMin, double tMax, std::size_t maxBands,
            std::vector<GradientBand>& bands) {
  BandRun run(tMin, tMax);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (spread == SpreadMethod::kPad) {
    run.Append(BandOf(-kInfinity, 0, ShadeOf(stops.front())));
    for (const GradientBand& band : period) run.Append(band);
    run.Append(BandOf(1, kInfinity, ShadeOf(stops.back())));
  } else if (period.size() == 1) {
    run.Append({-kInfinity, kInfinity, period.front().colour, period.front().alpha});
  } else {
    const double first = std::floor(tMin);
    const double end = std::ceil(tMax);
    // Every period but the two at the ends is laid whole, and at most one band of each joins
    // the one before it: more than this and the count is too large before laying any.
    if ((end - first - 2) * double(period.size() - 1) > double(maxBands)) return false;
    for (double start = first; start < end; ++start) {
      const bool mirrored = spread == SpreadMethod::kReflect && std::fmod(start, 2) != 0;
      if (mirrored) {
        for (auto band = period.rbegin(); band != period.rend(); ++band)
          run.Append({start + 1 - band->to, start + 1 - band->from, band->colour, band->alpha});
      } else {
        for (const GradientBand& band : period)
          run.Append({start + band.from, start + band.to, band.colour, band.alpha});
      }
      if (run.bands.size() > maxBands) return false;
    }
  }
  if (run.bands.size() > maxBands) return false;
  bands = std::move(run.bands);
  return true;
}

bool FitsWithStep(const std::vector<GradientStop>& stops, SpreadMethod spread, double tMin,
                  double tMax, int colourStep, std::size_t maxBands, BandPlan& plan) {
  if (!LayOut(PeriodBands(stops, colourStep), stops, spread, tMin, tMax, maxBands, plan.bands))
    return false;
  plan.colourStep = colourStep;
  return true;
}

}  // namespace

BandPlan PlanGradientBands(const std::vector<GradientStop>& stops, SpreadMethod spread, double tMin,
                           double tMax, int colourStep, std::size_t maxBands) {
  BandPlan plan;
  if (stops.empty() || !(tMax > tMin) || !std::isfinite(tMin) || !std::isfinite(tMax)) return plan;
  int low = std::clamp(colourStep, 1, kLargestColourStep);
  if (FitsWithStep(stops, spread, tMin, tMax, low, maxBands, plan)) return plan;
  if (!FitsWithStep(stops, spread, tMin, tMax, kLargestColourStep, maxBands, plan)) return plan;
  // The smallest step that fits, between one that does not (low) and one that does: a larger
  // step never needs more bands.
  int high = kLargestColourStep;
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    BandPlan trial;
    if (FitsWithStep(stops, spread, tMin, tMax, middle, maxBands, trial)) {
      high = middle;
      plan = std::move(trial);
    } else {
      low = middle;
    }
  }
  return plan;
}

void MergeBandsOfOneCode(std::vector<GradientBand>& bands,
                         const std::function<std::int32_t(const Rgb&)>& colourCode) {
  std::vector<GradientBand> merged;
  std::int32_t lastCode = 0;
  for (const GradientBand& band : bands) {
    const bool opaque = band.alpha == 1;
    const std::int32_t code = opaque ? colourCode(band.colour) : 0;
    if (opaque && !merged.empty() && merged.back().alpha == 1 && code == lastCode) {
      merged.back().to = band.to;
      continue;
    }
    merged.push_back(band);
    lastCode = code;
  }
  bands = std::move(merged);
}

}  // namespace korvane
