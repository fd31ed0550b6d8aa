/*
 * Converts an arc from end points to centre and angles through svgpp, then gives the sweep the
 * sign its flag asks for.
 */
#include "full_svg/elliptical_arc.h"

#include <cmath>
#include <svgpp/utility/arc_endpoint_to_center.hpp>

namespace korvane {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool ArcToEllipse(PointD from, PointD to, double radiusX, double radiusY, double rotationDegrees,
                  bool largeArc, bool sweep, EllipticalArc& arc) {
  double rx = std::fabs(radiusX), ry = std::fabs(radiusY);
  if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry)) return false;
  const double phi = rotationDegrees * kPi / 180;
  double cx, cy, theta1, theta2;
  // The radii are passed as variables because svgpp enlarges them in place when too small.
  svgpp::arc_endpoint_to_center(from.x, from.y, to.x, to.y, rx, ry, phi, largeArc, sweep, cx, cy,
                                theta1, theta2);
  double sweepAngle = theta2 - theta1;
  // With sweep set, angles from 3π/2 to π/2 differ by -π, which becomes +π.
  if (sweep && sweepAngle < 0) sweepAngle += 2 * kPi;
  if (!sweep && sweepAngle > 0) sweepAngle -= 2 * kPi;
  arc = EllipticalArc{{cx, cy}, rx, ry, phi, theta1, sweepAngle};
  return true;
}

}  // namespace korvane
