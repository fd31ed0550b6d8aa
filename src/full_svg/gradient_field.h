// A gradient placed over one painted element: where its parameter t lies in the root's space,
// and the regions where t stays at or below a value, which cut the element's area into bands.
#pragma once

#include <vector>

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
  // Where t is at most the value within the box: nowhere, the whole box, or in part, then
  // the region of the root where it is, within the box, as one contour; curves within the
  // tolerance. False when a point of it has no fixed-point form.
  enum class Cover { kNone, kWhole, kPart };
  bool Below(double t, PointD boxMin, PointD boxMax, double tolerance, Cover& cover,
             FixedOutline& region) const;

 private:
  // The circle of t, of the given radius, in the root's space.
  std::vector<PointD> CirclePolygon(double t, double radius, double tolerance) const;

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
