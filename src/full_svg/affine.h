// An affine map of the plane, as SVG's transform attribute and viewports define it.
#pragma once

#include "drawing/point_types.h"

namespace korvane {

// x' = a x + c y + e, y' = b x + d y + f: the matrix(a b c d e f) of SVG.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  PointD Apply(PointD p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }

  // This map followed by the outer one: what an element's transform inside its parent's
  // transform gives, parent.Then(...) being the wrong way round.
  Affine Then(const Affine& outer) const {
    return {outer.a * a + outer.c * b,           outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,           outer.b * c + outer.d * d,
            outer.a * e + outer.c * f + outer.e, outer.b * e + outer.d * f + outer.f};
  }
};

// The largest factor by which the map stretches a length: tolerances in root units become
// tolerances in the element's units through it.
double LargestStretch(const Affine& map);

// The inverse map; false when the map flattens the plane (no inverse).
bool InvertAffine(const Affine& map, Affine& inverse);

}  // namespace korvane
