#include "full_svg/curve_flattening.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "full_svg/elliptical_arc.h"

namespace korvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A curve is halved at most this often (65536 edges): a tolerance far below the curve's size
// must cost edges, not an unbounded run.
constexpr int kMaxCurveDepth = 16;
constexpr int kMaxArcEdges = 1 << kMaxCurveDepth;

// Below this a tolerance would ask for edges finer than the fixed-point grid can hold.
constexpr double kSmallestTolerance = 1e-6;

PointD Midpoint(PointD a, PointD b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The distance of p from the line through a and b (from a itself when they coincide).
double DistanceFromLine(PointD p, PointD a, PointD b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// The first of the directions that is not zero: a cubic whose control point sits on its end
// leaves in the direction of the next one.
PointD FirstDirection(std::initializer_list<PointD> candidates) {
  for (const PointD& candidate : candidates)
    if (candidate.x != 0 || candidate.y != 0) return candidate;
  return PointD{0, 0};
}

PointD Minus(PointD a, PointD b) {
  return {a.x - b.x, a.y - b.y};
}

}  // namespace

CurveFlattener::CurveFlattener(double tolerance, double edgeBudget)
    : tolerance_(std::max(tolerance, kSmallestTolerance)), edgeBudget_(edgeBudget) {}

void CurveFlattener::SetTangent(std::size_t point, PointD tangent, bool arriving) {
  current_.tangentsIn.resize(current_.points.size());
  current_.tangentsOut.resize(current_.points.size());
  (arriving ? current_.tangentsIn : current_.tangentsOut)[point] = tangent;
}

// A sub-path's tangents, once it has any, are one a point.
void CurveFlattener::PushCurrent() {
  if (!current_.tangentsIn.empty()) {
    current_.tangentsIn.resize(current_.points.size());
    current_.tangentsOut.resize(current_.points.size());
  }
  subpaths_.push_back(std::move(current_));
}

void CurveFlattener::MoveTo(PointD to) {
  if (current_.points.size() > 1) PushCurrent();
  current_ = Subpath{};
  current_.points.push_back(to);
  currentPoint_ = subpathStart_ = to;
}

// After a close, a segment that does not move first starts a new sub-path where the closed
// one began.
void CurveFlattener::BeginIfNeeded() {
  if (current_.points.empty()) current_.points.push_back(subpathStart_);
}

void CurveFlattener::AddPoint(PointD point) {
  ++points_;
  current_.points.push_back(point);
  currentPoint_ = point;
}

void CurveFlattener::LineTo(PointD to) {
  BeginIfNeeded();
  AddPoint(to);
}

// Raised to a cubic: the same curve, one flattening.
void CurveFlattener::QuadraticTo(PointD control, PointD to) {
  const PointD from = currentPoint_;
  const PointD control1{from.x + 2.0 / 3 * (control.x - from.x),
                        from.y + 2.0 / 3 * (control.y - from.y)};
  const PointD control2{to.x + 2.0 / 3 * (control.x - to.x), to.y + 2.0 / 3 * (control.y - to.y)};
  CubicTo(control1, control2, to);
}

void CurveFlattener::CubicTo(PointD control1, PointD control2, PointD to) {
  BeginIfNeeded();
  const PointD from = currentPoint_;
  SetTangent(current_.points.size() - 1,
             FirstDirection({Minus(control1, from), Minus(control2, from), Minus(to, from)}),
             false);
  FlattenCubic(from, control1, control2, to, 0);
  SetTangent(current_.points.size() - 1,
             FirstDirection({Minus(to, control2), Minus(to, control1), Minus(to, from)}), true);
}

// The curve stays inside the hull of its control points and within three quarters of their
// distance from the chord, so a stretch whose control points lie near the chord is one edge;
// others are halved (de Casteljau) until they are.
void CurveFlattener::FlattenCubic(PointD start, PointD control1, PointD control2, PointD end,
                                  int depth) {
  toleranceUsed_ = true;
  const double deviation = 0.75 * std::max(DistanceFromLine(control1, start, end),
                                           DistanceFromLine(control2, start, end));
  if (deviation <= tolerance_ || depth >= kMaxCurveDepth || !std::isfinite(deviation) ||
      Exhausted()) {
    AddPoint(end);
    return;
  }
  const PointD a = Midpoint(start, control1), b = Midpoint(control1, control2),
               c = Midpoint(control2, end);
  const PointD ab = Midpoint(a, b), bc = Midpoint(b, c);
  const PointD middle = Midpoint(ab, bc);
  FlattenCubic(start, a, ab, middle, depth + 1);
  FlattenCubic(middle, bc, c, end, depth + 1);
}

// As SVG draws arcs: no radius is a straight line, radii too small for the end points grow
// until they fit, an arc to its own start point draws nothing. The angle step keeps the
// sagitta of each edge within the tolerance on the larger radius.
void CurveFlattener::ArcTo(double radiusX, double radiusY, double rotationDegrees, bool largeArc,
                           bool sweep, PointD to) {
  BeginIfNeeded();
  const PointD from = currentPoint_;
  if (from == to) return;
  EllipticalArc arc;
  if (!ArcToEllipse(from, to, radiusX, radiusY, rotationDegrees, largeArc, sweep, arc)) {
    AddPoint(to);
    return;
  }
  const double rx = arc.radiusX, ry = arc.radiusY, phi = arc.rotation;
  const double cx = arc.centre.x, cy = arc.centre.y;
  const double theta1 = arc.startAngle, sweepAngle = arc.sweepAngle;
  const double radius = std::max(rx, ry);
  toleranceUsed_ = true;
  const double step = tolerance_ >= radius ? kPi / 2 : 2 * std::acos(1 - tolerance_ / radius);
  const double wanted = std::ceil(std::fabs(sweepAngle) / step);
  const int edges = std::isfinite(wanted) && !Exhausted()
                        ? static_cast<int>(std::clamp(wanted, 1.0, double(kMaxArcEdges)))
                        : 1;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  // The ellipse's derivative at an angle, turned by the rotation, in the sweep's sense.
  const auto tangentAt = [&](double angle) {
    const double sense = sweepAngle < 0 ? -1 : 1;
    const double dx = -rx * std::sin(angle) * sense, dy = ry * std::cos(angle) * sense;
    return PointD{dx * cosPhi - dy * sinPhi, dx * sinPhi + dy * cosPhi};
  };
  SetTangent(current_.points.size() - 1, tangentAt(theta1), false);
  for (int i = 1; i < edges; ++i) {
    const double angle = theta1 + sweepAngle * i / edges;
    const double ex = rx * std::cos(angle), ey = ry * std::sin(angle);
    AddPoint({cx + ex * cosPhi - ey * sinPhi, cy + ex * sinPhi + ey * cosPhi});
  }
  // The end point exactly as written, so that sub-paths close where the data says.
  AddPoint(to);
  SetTangent(current_.points.size() - 1, tangentAt(theta1 + sweepAngle), true);
}

void CurveFlattener::Close() {
  if (current_.points.empty()) return;
  current_.closed = true;
  // Even a lone point closed by Z is kept: a round or square cap draws it as a dot.
  PushCurrent();
  current_ = Subpath{};
  currentPoint_ = subpathStart_;
}

SubpathList CurveFlattener::TakeSubpaths() {
  if (current_.points.size() > 1) PushCurrent();
  current_ = Subpath{};
  return std::move(subpaths_);
}

}  // namespace korvane
