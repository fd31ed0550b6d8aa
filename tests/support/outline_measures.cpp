/*
 * Measures outlines by summing over their contours: edge lengths, signed areas by the shoelace
 * formula, or the areas left after Clipper has resolved overlaps under a fill rule.
 */
#include "support/outline_measures.h"

#include <cmath>

namespace korvane::test {

double Perimeter(const FixedOutline& outline) {
  double length = 0;
  for (const FixedContour& contour : outline)
    for (std::size_t k = 0; k < contour.size(); ++k) {
      const FixedPoint& a = contour[k];
      const FixedPoint& b = contour[(k + 1) % contour.size()];
      length += std::hypot(static_cast<double>(b.X - a.X), static_cast<double>(b.Y - a.Y));
    }
  return length;
}

double EnclosedArea(const Outline& outline) {
  double twiceArea = 0;
  for (const Contour& contour : outline)
    for (std::size_t i = 0; i < contour.size(); ++i) {
      const PointD& a = contour[i];
      const PointD& b = contour[(i + 1) % contour.size()];
      twiceArea += a.x * b.y - b.x * a.y;
    }
  // The sign is dropped only after summing, so that holes subtract: an outer contour of 100 and a
  // hole of -36 give 64, whichever way the pair runs.
  return std::fabs(twiceArea) / 2;
}

double FilledArea(const FixedOutline& outline, ClipperLib::PolyFillType rule) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(outline, ClipperLib::ptSubject, true);
  FixedOutline filled;
  clipper.Execute(ClipperLib::ctUnion, filled, rule, rule);
  double area = 0;
  // Clipper winds the holes of its result against the outer contours, so their areas are negative
  // and the plain sum leaves them out.
  for (const FixedContour& contour : filled) area += ClipperLib::Area(contour);
  return area;
}

}  // namespace korvane::test
