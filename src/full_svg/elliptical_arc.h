// An arc as path data writes it (end points, radii, flags) turned into its ellipse: the
// centre, the radii grown as SVG grows radii too small for the end points, and the angles.
#pragma once

#include "drawing/point_types.h"

namespace korvane {

struct EllipticalArc {
  PointD centre;
  double radiusX = 0, radiusY = 0;
  double rotation = 0;    // radians
  double startAngle = 0;  // radians, of the ellipse's own parameter
  double sweepAngle = 0;  // radians: positive with the sweep flag set, negative without
};

// False when the arc is a straight line (a radius of zero or beyond the double range); the
// caller leaves out an arc whose end points coincide before asking.
bool ArcToEllipse(PointD from, PointD to, double radiusX, double radiusY, double rotationDegrees,
                  bool largeArc, bool sweep, EllipticalArc& arc);

}  // namespace korvane
