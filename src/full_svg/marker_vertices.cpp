#include "full_svg/marker_vertices.h"

#include <cmath>

#include "full_svg/elliptical_arc.h"

namespace korvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Unlike UnitDirection (plane_points.h), which strokes call only on segments of a length, a
// span of no length is met here and has no direction: the marker looks past it. Only the
// angle is wanted, so the difference is left unscaled.
std::optional<PointD> Direction(PointD from, PointD to) {
  const PointD difference{to.x - from.x, to.y - from.y};
  if (difference.x == 0 && difference.y == 0) return std::nullopt;
  return difference;
}

// The first of the differences that has a length: a curve whose control point sits on its
// end point leaves toward the next control point instead.
std::optional<PointD> FirstDirection(std::initializer_list<std::pair<PointD, PointD>> spans) {
  for (const auto& [from, to] : spans)
    if (std::optional<PointD> direction = Direction(from, to)) return direction;
  return std::nullopt;
}

// The tangent of the arc's ellipse at its parameter t, the way the arc runs.
PointD EllipseTangent(const EllipticalArc& arc, double t) {
  const double sense = arc.sweepAngle < 0 ? -1 : 1;
  const double dx = -arc.radiusX * std::sin(t) * sense, dy = arc.radiusY * std::cos(t) * sense;
  const double cosine = std::cos(arc.rotation), sine = std::sin(arc.rotation);
  return {dx * cosine - dy * sine, dx * sine + dy * cosine};
}

}  // namespace

void MarkerVertexCollector::MoveTo(PointD to) {
  FinishSubpath();
  subpathStart_ = currentPoint_ = to;
  inSubpath_ = true;
  startIsCloseVertex_ = false;
}

void MarkerVertexCollector::AddSegment(PointD end, std::optional<PointD> startDirection,
                                       std::optional<PointD> endDirection) {
  if (!inSubpath_) {
    // After a close: the new sub-path begins where the closed one did.
    inSubpath_ = true;
    startIsCloseVertex_ = true;
  }
  segments_.push_back(Segment{end, startDirection, endDirection});
  currentPoint_ = end;
  anySegment_ = true;
}

void MarkerVertexCollector::LineTo(PointD to) {
  const std::optional<PointD> direction = Direction(currentPoint_, to);
  AddSegment(to, direction, direction);
}

void MarkerVertexCollector::QuadraticTo(PointD control, PointD to) {
  const PointD from = currentPoint_;
  AddSegment(to, FirstDirection({{from, control}, {from, to}}),
             FirstDirection({{control, to}, {from, to}}));
}

void MarkerVertexCollector::CubicTo(PointD control1, PointD control2, PointD to) {
  const PointD from = currentPoint_;
  AddSegment(to, FirstDirection({{from, control1}, {from, control2}, {from, to}}),
             FirstDirection({{control2, to}, {control1, to}, {from, to}}));
}

// An arc to its own start point is left out, as SVG leaves it out; one without a radius is a
// straight line.
void MarkerVertexCollector::ArcTo(double radiusX, double radiusY, double rotationDegrees,
                                  bool largeArc, bool sweep, PointD to) {
  const PointD from = currentPoint_;
  if (from == to) return;
  EllipticalArc arc;
  if (!ArcToEllipse(from, to, radiusX, radiusY, rotationDegrees, largeArc, sweep, arc))
    return LineTo(to);
  const PointD start = EllipseTangent(arc, arc.startAngle);
  const PointD end = EllipseTangent(arc, arc.startAngle + arc.sweepAngle);
  const std::optional<PointD> chord = Direction(from, to);
  AddSegment(to, std::isfinite(start.x) && std::isfinite(start.y) ? start : chord,
             std::isfinite(end.x) && std::isfinite(end.y) ? end : chord);
}

void MarkerVertexCollector::Close() {
  if (!inSubpath_) return;
  LineTo(subpathStart_);
  closed_ = true;
  FinishSubpath();
  currentPoint_ = subpathStart_;
}

// Directions of segments of no length are filled in before the vertices take them.
void MarkerVertexCollector::FinishSubpath() {
  if (!inSubpath_) return;
  std::optional<PointD> before;
  for (Segment& segment : segments_) {
    if (!segment.startDirection) segment.startDirection = before;
    if (!segment.endDirection) segment.endDirection = segment.startDirection;
    if (segment.endDirection) before = segment.endDirection;
  }
  std::optional<PointD> after;
  for (auto segment = segments_.rbegin(); segment != segments_.rend(); ++segment) {
    if (!segment->endDirection) segment->endDirection = after;
    if (!segment->startDirection) segment->startDirection = segment->endDirection;
    if (segment->startDirection) after = segment->startDirection;
  }
  const std::optional<PointD> first =
      segments_.empty() ? std::nullopt : segments_.front().startDirection;
  if (!startIsCloseVertex_) vertices_.push_back(PathVertex{subpathStart_, std::nullopt, first});
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const bool last = i + 1 == segments_.size();
    const std::optional<PointD> leaving = !last     ? segments_[i + 1].startDirection
                                          : closed_ ? first
                                                    : std::nullopt;
    vertices_.push_back(PathVertex{segments_[i].end, segments_[i].endDirection, leaving});
  }
  segments_.clear();
  inSubpath_ = closed_ = startIsCloseVertex_ = false;
}

std::vector<PathVertex> MarkerVertexCollector::TakeVertices() {
  FinishSubpath();
  if (!anySegment_) vertices_.clear();
  anySegment_ = false;
  return std::move(vertices_);
}

double AutoOrientation(const PathVertex& vertex) {
  if (!vertex.incoming && !vertex.outgoing) return 0;
  if (!vertex.incoming) return std::atan2(vertex.outgoing->y, vertex.outgoing->x);
  const double arriving = std::atan2(vertex.incoming->y, vertex.incoming->x);
  if (!vertex.outgoing) return arriving;
  double turn = std::atan2(vertex.outgoing->y, vertex.outgoing->x) - arriving;
  if (turn > kPi) turn -= 2 * kPi;
  if (turn < -kPi) turn += 2 * kPi;
  return arriving + turn / 2;
}

void PathEventsPair::MoveTo(PointD to) {
  first_.MoveTo(to);
  second_.MoveTo(to);
}

void PathEventsPair::LineTo(PointD to) {
  first_.LineTo(to);
  second_.LineTo(to);
}

void PathEventsPair::QuadraticTo(PointD control, PointD to) {
  first_.QuadraticTo(control, to);
  second_.QuadraticTo(control, to);
}

void PathEventsPair::CubicTo(PointD control1, PointD control2, PointD to) {
  first_.CubicTo(control1, control2, to);
  second_.CubicTo(control1, control2, to);
}

void PathEventsPair::ArcTo(double radiusX, double radiusY, double rotationDegrees, bool largeArc,
                           bool sweep, PointD to) {
  first_.ArcTo(radiusX, radiusY, rotationDegrees, largeArc, sweep, to);
  second_.ArcTo(radiusX, radiusY, rotationDegrees, largeArc, sweep, to);
}

void PathEventsPair::Close() {
  first_.Close();
  second_.Close();
}

}  // namespace korvane
