#include "support/random_drawing.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace korvane::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// mt19937's output is fixed by the standard; the library's distributions are not, so the
// mapping to ranges is done here.
class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
  }
  int Below(int count) { return static_cast<int>(engine_() % static_cast<unsigned>(count)); }
  bool Coin() { return (engine_() & 1u) != 0; }

 private:
  std::mt19937 engine_;
};

struct Frame {
  double centreX, centreY, radius;
};

FixedContour ToFixedContour(const std::vector<PointD>& points, bool reversed) {
  FixedContour contour;
  for (const PointD& p : points) contour.push_back(ToFixed(p));
  if (reversed) std::reverse(contour.begin(), contour.end());
  return contour;
}

std::vector<PointD> Rectangle(Random& random, const Frame& f) {
  const double w = random.Uniform(0.2, 1.0) * f.radius, h = random.Uniform(0.2, 1.0) * f.radius;
  return {{f.centreX - w, f.centreY - h},
          {f.centreX + w, f.centreY - h},
          {f.centreX + w, f.centreY + h},
          {f.centreX - w, f.centreY + h}};
}

// Points at increasing angles around the centre: convex when the radius is fixed, a simple
// non-convex polygon when each point has its own radius.
std::vector<PointD> AroundCentre(Random& random, const Frame& f, int count, bool varyRadius) {
  std::vector<PointD> points;
  const double start = random.Uniform(0, 2 * kPi);
  for (int k = 0; k < count; ++k) {
    const double angle = start + 2 * kPi * (k + random.Uniform(0.1, 0.9)) / count;
    const double r = varyRadius ? f.radius * random.Uniform(0.3, 1.0) : f.radius;
    points.push_back({f.centreX + r * std::cos(angle), f.centreY + r * std::sin(angle)});
  }
  return points;
}

std::vector<PointD> Circle(const Frame& f) {
  std::vector<PointD> points;
  for (int k = 0; k < 16; ++k)
    points.push_back({f.centreX + f.radius * std::cos(2 * kPi * k / 16),
                      f.centreY + f.radius * std::sin(2 * kPi * k / 16)});
  return points;
}

// A star drawn as one self-crossing contour: every second point of a regular polygon.
std::vector<PointD> Star(Random& random, const Frame& f) {
  const int points = random.Coin() ? 5 : 7;
  const int step = points == 5 ? 2 : 3;
  const double start = random.Uniform(0, 2 * kPi);
  std::vector<PointD> star;
  for (int k = 0; k < points; ++k) {
    const double angle = start + 2 * kPi * ((k * step) % points) / points;
    star.push_back(
        {f.centreX + f.radius * std::cos(angle), f.centreY + f.radius * std::sin(angle)});
  }
  return star;
}

Frame Shrunk(const Frame& f, double factor) {
  return Frame{f.centreX, f.centreY, f.radius * factor};
}

FixedOutline RandomOutline(Random& random, const Frame& frame) {
  const bool reversed = random.Coin();
  switch (random.Below(7)) {
    case 0:
      return {ToFixedContour(Rectangle(random, frame), reversed)};
    case 1:
      return {ToFixedContour(AroundCentre(random, frame, 3 + random.Below(6), false), reversed)};
    case 2:
      return {ToFixedContour(AroundCentre(random, frame, 5 + random.Below(8), true), reversed)};
    case 3:
      return {ToFixedContour(Circle(frame), reversed)};
    case 4:
      return {ToFixedContour(Star(random, frame), reversed)};
    case 5: {  // a ring; by the nonzero rule the inner contour is a hole only when it turns back
      const bool innerReversed = random.Coin();
      return {ToFixedContour(Circle(frame), reversed),
              ToFixedContour(AroundCentre(random, Shrunk(frame, 0.5), 6, false), innerReversed)};
    }
    default: {  // two overlapping contours in one outline
      const Frame other{frame.centreX + frame.radius * 0.5, frame.centreY, frame.radius * 0.7};
      return {ToFixedContour(Rectangle(random, frame), reversed),
              ToFixedContour(Circle(other), random.Coin())};
    }
  }
}

}  // namespace

void AddRandomShapes(SvgLoader& drawing, const RandomDrawingOptions& options, unsigned seed) {
  Random random(seed);
  for (int n = 0; n < options.shapeCount; ++n) {
    const Frame frame{random.Uniform(0, options.size), random.Uniform(0, options.size),
                      options.size * random.Uniform(0.02, 0.2)};
    TiXmlElement element("path");
    char fill[16];
    std::snprintf(fill, sizeof fill, "#%06X", static_cast<unsigned>(random.Below(0x1000000)));
    element.SetAttribute("fill", fill);
    drawing.AddShape(RandomOutline(random, frame), element);
  }
}

}  // namespace korvane::test
