/*
 * Computes how far an affine map can stretch a length, and its inverse, both in closed form from
 * the linear part's entries and determinant.
 */
#include "full_svg/affine.h"

#include <algorithm>
#include <cmath>

namespace korvane {

// The larger singular value of the linear part.
double LargestStretch(const Affine& map) {
  const double sumOfSquares = map.a * map.a + map.b * map.b + map.c * map.c + map.d * map.d;
  const double determinant = map.a * map.d - map.b * map.c;
  // Rounding can take the difference slightly below zero when both singular values agree, as for a
  // rotation; the clamp prevents a NaN root.
  const double discriminant =
      std::max(0.0, sumOfSquares * sumOfSquares - 4 * determinant * determinant);
  return std::sqrt((sumOfSquares + std::sqrt(discriminant)) / 2);
}

bool InvertAffine(const Affine& map, Affine& inverse) {
  const double determinant = map.a * map.d - map.b * map.c;
  if (determinant == 0 || !std::isfinite(determinant)) return false;
  // The entries are written while map is still being read, so inverse must be a different object
  // from map.
  inverse.a = map.d / determinant;
  inverse.b = -map.b / determinant;
  inverse.c = -map.c / determinant;
  inverse.d = map.a / determinant;
  inverse.e = -(inverse.a * map.e + inverse.c * map.f);
  inverse.f = -(inverse.b * map.e + inverse.d * map.f);
  return true;
}

}  // namespace korvane
