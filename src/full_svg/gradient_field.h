// A gradient placed over one painted element: where its parameter t lies in the root's space,
// and the regions where t stays at or below a value, which cut the element's area into bands.
#pragma once

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/gradient_server.h"
#include "full_svg/style.h"
#include "full_svg/user_box.h"

namespace korvane {

// What the gradient does over the element, as SVG defines it.
enum class GradientPlacing {
  kBands,       // t varies: the area is cut into bands
  kLastStop,    // a vector or radius of no length: the last stop's colour everywhere
  kNothing,     // box units on a box of no width or height, or a transform with no inverse
  kMeanColour,  // a focal circle as large as the end circle: drawn in one colour, counted
};

class GradientField {
 public:
  GradientPlacing Place(const GradientServer& server, const UserBox& box,
                        const ViewportSize& viewport, const Affine& toRoot);

  // t at a point of the root's space.
  double At(PointD point) const;
  // The lowest t inside an area may lie below every t on its outline: radially, where the
  // area holds the focus. That lowest t there can be; infinity for a linear gradient, whose t
  // is lowest on the outline.
  double LowestInside() const;
  // The region of the root, within the box, where t is at most the value, as one contour
  // (empty where there is none); curves within the tolerance. False when a point of it has no
  // fixed-point form.
  bool Below(double t, PointD boxMin, PointD boxMax, double tolerance, FixedOutline& region) const;

 private:
  bool radial_ = false;
  Affine toRoot_;    // gradient space to the root
  Affine fromRoot_;  // the root to gradient space
  // Linear: t = alpha x + beta y + gamma over the root.
  double alpha_ = 0, beta_ = 0, gamma_ = 0;
  // Radial: the circle of t is centred at focus + t (centre - focus), of radius
  // focalRadius + t (radius - focalRadius), in gradient space.
  PointD focus_, centre_;
  double radius_ = 0, focalRadius_ = 0;
};

}  // namespace korvane
