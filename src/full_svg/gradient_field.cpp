#include "full_svg/gradient_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "full_svg/svg_values.h"
#include "full_svg/viewport.h"

namespace korvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A focus outside the end circle is moved onto it, as SVG 1.1 says; a hair inside, so that
// every circle of t holds the ones before it and t stays defined over the whole plane.
constexpr double kFocusInside = 0.999;

// The edges of a band's circle: at least this many, however small, and no more than this
// many, however fine the tolerance.
constexpr int kFewestCircleEdges = 8;
constexpr int kMostCircleEdges = 1 << 16;

enum Coordinate { kX1, kY1, kX2, kY2 };
enum RadialCoordinate { kCx, kCy, kR, kFx, kFy, kFr };

const char* const kLinearDefaults[] = {"0%", "0%", "100%", "0%"};
const char* const kRadialDefaults[] = {"50%", "50%", "50%", "", "", "0%"};

struct CoordinateReader {
  const GradientServer& server;
  ViewportSize base;

  // The coordinate as written, or its initial value where it is missing or unreadable.
  double Read(int index, LengthAxis axis, const char* initial) const {
    double value = 0;
    const std::string& text = server.coordinates[index];
    if (!text.empty() && ParseLength(text.c_str(), axis, base, value)) return value;
    ParseLength(initial, axis, base, value);
    return value;
  }
};

int CircleEdges(double radius, double tolerance) {
  if (!(tolerance < radius)) return kFewestCircleEdges;
  const double edges = std::ceil(kPi / std::acos(1 - tolerance / radius));
  return static_cast<int>(std::clamp(edges, double(kFewestCircleEdges), double(kMostCircleEdges)));
}

// The part of the convex polygon where the linear function a x + b y + c is at most zero.
std::vector<PointD> ClipToHalfPlane(const std::vector<PointD>& polygon, double a, double b,
                                    double c) {
  std::vector<PointD> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const PointD& from = polygon[i];
    const PointD& to = polygon[(i + 1) % polygon.size()];
    const double fromValue = a * from.x + b * from.y + c;
    const double toValue = a * to.x + b * to.y + c;
    if (fromValue <= 0) kept.push_back(from);
    if ((fromValue < 0 && toValue > 0) || (fromValue > 0 && toValue < 0)) {
      const double fraction = fromValue / (fromValue - toValue);
      kept.push_back({from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction});
    }
  }
  return kept;
}

std::vector<PointD> ClipToBox(std::vector<PointD> polygon, PointD boxMin, PointD boxMax) {
  polygon = ClipToHalfPlane(polygon, -1, 0, boxMin.x);
  polygon = ClipToHalfPlane(polygon, 1, 0, -boxMax.x);
  polygon = ClipToHalfPlane(polygon, 0, -1, boxMin.y);
  return ClipToHalfPlane(polygon, 0, 1, -boxMax.y);
}

// True when every point lies inside the convex polygon or on its edges, whichever way it
// turns (a transform that mirrors turns it the other way).
bool HoldsAll(const std::vector<PointD>& convex, const std::vector<PointD>& points) {
  const auto turn = [&convex](std::size_t i, const PointD& point) {
    const PointD& from = convex[i];
    const PointD& to = convex[(i + 1) % convex.size()];
    return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
  };
  bool left = true, right = true;
  for (const PointD& point : points)
    for (std::size_t i = 0; i < convex.size() && (left || right); ++i) {
      const double side = turn(i, point);
      left = left && side >= 0;
      right = right && side <= 0;
    }
  return left || right;
}

bool ToFixedRegion(const std::vector<PointD>& polygon, FixedOutline& region) {
  region.clear();
  if (polygon.size() < 3) return true;
  FixedContour contour;
  contour.reserve(polygon.size());
  for (const PointD& point : polygon) {
    if (!HasFixedForm(point)) return false;
    contour.push_back(ToFixed(point));
  }
  region.push_back(std::move(contour));
  return true;
}

}  // namespace

GradientPlacing GradientField::Place(const GradientServer& server, const UserBox& box,
                                     const ViewportSize& viewport, const Affine& toRoot) {
  Affine toUser = server.transform;
  ViewportSize base = viewport;
  if (!server.userSpaceUnits) {
    const double width = box.maxX - box.minX;
    const double height = box.maxY - box.minY;
    if (!(width > 0 && height > 0)) return GradientPlacing::kNothing;
    toUser = server.transform.Then(Affine{width, 0, 0, height, box.minX, box.minY});
    base = ViewportSize{1, 1};
  }
  toRoot_ = toUser.Then(toRoot);
  if (!InvertAffine(toRoot_, fromRoot_)) return GradientPlacing::kNothing;
  const CoordinateReader reader{server, base};
  radial_ = server.radial;
  if (!radial_) {
    const PointD start{reader.Read(kX1, LengthAxis::kWidth, kLinearDefaults[kX1]),
                       reader.Read(kY1, LengthAxis::kHeight, kLinearDefaults[kY1])};
    const PointD end{reader.Read(kX2, LengthAxis::kWidth, kLinearDefaults[kX2]),
                     reader.Read(kY2, LengthAxis::kHeight, kLinearDefaults[kY2])};
    const double vx = end.x - start.x, vy = end.y - start.y;
    const double squared = vx * vx + vy * vy;
    if (!(squared > 0)) return GradientPlacing::kLastStop;
    // t of a gradient-space point q is (q - start)·v / |v|², and q is fromRoot of the root's.
    const Affine& n = fromRoot_;
    alpha_ = (n.a * vx + n.b * vy) / squared;
    beta_ = (n.c * vx + n.d * vy) / squared;
    gamma_ = ((n.e - start.x) * vx + (n.f - start.y) * vy) / squared;
    return std::isfinite(alpha_ + beta_ + gamma_) ? GradientPlacing::kBands
                                                  : GradientPlacing::kNothing;
  }
  centre_ = {reader.Read(kCx, LengthAxis::kWidth, kRadialDefaults[kCx]),
             reader.Read(kCy, LengthAxis::kHeight, kRadialDefaults[kCy])};
  focus_ = {
      server.coordinates[kFx].empty() ? centre_.x : reader.Read(kFx, LengthAxis::kWidth, "0"),
      server.coordinates[kFy].empty() ? centre_.y : reader.Read(kFy, LengthAxis::kHeight, "0")};
  radius_ = reader.Read(kR, LengthAxis::kOther, kRadialDefaults[kR]);
  focalRadius_ = reader.Read(kFr, LengthAxis::kOther, kRadialDefaults[kFr]);
  if (radius_ < 0 || focalRadius_ < 0) return GradientPlacing::kNothing;
  if (radius_ == 0) return GradientPlacing::kLastStop;
  const double growth = radius_ - focalRadius_;
  if (!(growth > 0)) return GradientPlacing::kMeanColour;
  const double dx = centre_.x - focus_.x, dy = centre_.y - focus_.y;
  const double distance = std::hypot(dx, dy);
  if (distance > growth * kFocusInside) {
    const double scale = growth * kFocusInside / distance;
    focus_ = {centre_.x - dx * scale, centre_.y - dy * scale};
  }
  return GradientPlacing::kBands;
}

double GradientField::At(PointD point) const {
  if (!radial_) return alpha_ * point.x + beta_ * point.y + gamma_;
  // The largest t whose circle passes through the point: |q - focus - t d| = fr + t dr.
  const PointD q = fromRoot_.Apply(point);
  const double dx = centre_.x - focus_.x, dy = centre_.y - focus_.y;
  const double growth = radius_ - focalRadius_;
  const double ex = q.x - focus_.x, ey = q.y - focus_.y;
  const double a = dx * dx + dy * dy - growth * growth;  // below zero: the focus is inside
  const double b = ex * dx + ey * dy + focalRadius_ * growth;
  const double c = ex * ex + ey * ey - focalRadius_ * focalRadius_;
  const double root = std::sqrt(std::max(0.0, b * b - a * c));
  return (b - root) / a;
}

double GradientField::LowestInside() const {
  if (!radial_) return std::numeric_limits<double>::infinity();
  return -focalRadius_ / (radius_ - focalRadius_);
}

bool GradientField::Below(double t, PointD boxMin, PointD boxMax, double tolerance, Cover& cover,
                          FixedOutline& region) const {
  region.clear();
  const std::vector<PointD> box = {boxMin, {boxMax.x, boxMin.y}, boxMax, {boxMin.x, boxMax.y}};
  std::vector<PointD> below;
  if (!radial_) {
    below = ClipToHalfPlane(box, alpha_, beta_, gamma_ - t);
  } else {
    const double radius = focalRadius_ + t * (radius_ - focalRadius_);
    if (radius > 0) below = CirclePolygon(t, radius, tolerance);
    if (!below.empty() && HoldsAll(below, box)) {
      cover = Cover::kWhole;
      return true;
    }
    // The circle's own edges within the box, however small the box: an area cut in parts
    // meets the same circle in each.
    below = ClipToBox(below, boxMin, boxMax);
  }
  if (below.size() < 3) {
    cover = Cover::kNone;
    return true;
  }
  if (!radial_ && below.size() == box.size() &&
      std::equal(below.begin(), below.end(), box.begin(),
                 [](const PointD& a, const PointD& b) { return a.x == b.x && a.y == b.y; })) {
    cover = Cover::kWhole;
    return true;
  }
  cover = Cover::kPart;
  return ToFixedRegion(below, region);
}

std::vector<PointD> GradientField::CirclePolygon(double t, double radius, double tolerance) const {
  const PointD centre{focus_.x + t * (centre_.x - focus_.x), focus_.y + t * (centre_.y - focus_.y)};
  const int edges = CircleEdges(radius * LargestStretch(toRoot_), tolerance);
  std::vector<PointD> circle;
  circle.reserve(edges);
  for (int k = 0; k < edges; ++k) {
    const double angle = 2 * kPi * k / edges;
    circle.push_back(
        toRoot_.Apply({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}));
  }
  return circle;
}

}  // namespace korvane
