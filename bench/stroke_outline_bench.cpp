// Stroke outlining timed on the strokes that cost most: long curves with each join, a dash
// pattern near the dash bound, and a stroke far wider than its path's detail.
#include <benchmark/benchmark.h>

#include <cmath>

#include "full_svg/stroke_outline.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 0.01;

// A circle of radius 100 as a closed sub-path of the given number of points.
Subpath Circle(int points) {
  Subpath circle;
  circle.closed = true;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * kPi * i / points;
    circle.points.push_back({100 * std::cos(angle), 100 * std::sin(angle)});
  }
  return circle;
}

// A wave 10000 units long of the given number of points.
Subpath Wave(int points) {
  Subpath wave;
  for (int i = 0; i < points; ++i) {
    const double x = 10000.0 * i / points;
    wave.points.push_back({x, 20 * std::sin(x / 30)});
  }
  return wave;
}

void Outline(benchmark::State& state, const Subpath& subpath, const StrokeStyle& style) {
  FixedOutline area;
  for (auto _ : state) {
    const StrokeResult result = OutlineStroke({subpath}, style, Affine{}, kTolerance, area);
    benchmark::DoNotOptimize(result);
  }
  std::size_t points = 0;
  for (const FixedContour& contour : area) points += contour.size();
  state.counters["outline_points"] = static_cast<double>(points);
}

StrokeStyle Style(double width, LineJoin join, LineCap cap) {
  StrokeStyle style;
  style.width = width;
  style.join = join;
  style.cap = cap;
  return style;
}

void CircleJoins(benchmark::State& state) {
  const LineJoin join = static_cast<LineJoin>(state.range(1));
  Outline(state, Circle(static_cast<int>(state.range(0))), Style(2, join, LineCap::kButt));
}
BENCHMARK(CircleJoins)->ArgsProduct({{1000, 100000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void WaveDashes(benchmark::State& state) {
  StrokeStyle style = Style(1, LineJoin::kMiter, LineCap::kRound);
  const double dash = 10000.0 / static_cast<double>(state.range(0));
  style.dashArray = {dash / 2, dash / 2};
  Outline(state, Wave(100000), style);
}
BENCHMARK(WaveDashes)->Arg(1000)->Arg(9000)->Unit(benchmark::kMillisecond);

void ZigzagFarTooWide(benchmark::State& state) {
  Subpath zigzag;
  for (int i = 0; i < state.range(0); ++i) zigzag.points.push_back({i * 0.01, (i % 2) * 0.01});
  Outline(state, zigzag, Style(1e5, LineJoin::kRound, LineCap::kRound));
}
BENCHMARK(ZigzagFarTooWide)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
