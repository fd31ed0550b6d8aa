// Points as vectors of the plane, for the full reading's strokes and paths.
#pragma once

#include <cmath>

#include "drawing/point_types.h"

namespace korvane {

inline PointD Plus(PointD p, PointD q) {
  return {p.x + q.x, p.y + q.y};
}
inline PointD Times(PointD p, double factor) {
  return {p.x * factor, p.y * factor};
}
// The direction turned a quarter turn counterclockwise (in y-up terms).
inline PointD LeftNormal(PointD direction) {
  return {-direction.y, direction.x};
}
inline double Cross(PointD p, PointD q) {
  return p.x * q.y - p.y * q.x;
}
inline double Dot(PointD p, PointD q) {
  return p.x * q.x + p.y * q.y;
}
inline PointD Rotate(PointD p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
// Not defined for equal points; callers keep such segments out.
inline PointD UnitDirection(PointD from, PointD to) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  return {(to.x - from.x) / length, (to.y - from.y) / length};
}

}  // namespace korvane
