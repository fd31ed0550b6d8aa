#include "drawing/point_types.h"

#include <cmath>

namespace korvane {

namespace {

std::int64_t ScaleToFixed(double value) {
  // Truncation toward zero is what a C++ conversion from double to integer does.
  return static_cast<std::int64_t>(value * kFixedScale);
}

}  // namespace

FixedPoint ToFixed(PointD point) {
  return FixedPoint(ScaleToFixed(point.x), ScaleToFixed(point.y));
}

PointD ToPointD(FixedPoint point) {
  return PointD{static_cast<double>(point.X) / kFixedScale,
                static_cast<double>(point.Y) / kFixedScale};
}

bool HasFixedForm(double value) {
  // 2^62 is exactly representable, so the comparison on the scaled double is exact; a value
  // just below it truncates to at most kFixedLimit.
  constexpr double kScaledLimit = 4611686018427387904.0;  // 2^62
  const double scaled = value * kFixedScale;
  return std::isfinite(scaled) && std::fabs(scaled) < kScaledLimit;
}

bool HasFixedForm(PointD point) {
  return HasFixedForm(point.x) && HasFixedForm(point.y);
}

std::size_t VertexCount(const Outline& outline) {
  std::size_t count = 0;
  for (const Contour& contour : outline) count += contour.size();
  return count;
}

std::size_t VertexCount(const FixedOutline& outline) {
  std::size_t count = 0;
  for (const FixedContour& contour : outline) count += contour.size();
  return count;
}

void OutlineFromFixed(Outline& outline, const FixedOutline& source) {
  // The contours already there are written over, so that an outline replaced by its cut,
  // which has about as many points, needs no new room.
  outline.resize(source.size());
  for (std::size_t k = 0; k < source.size(); ++k) {
    Contour& contour = outline[k];
    contour.resize(source[k].size());
    for (std::size_t i = 0; i < source[k].size(); ++i) contour[i] = ToPointD(source[k][i]);
  }
}

void OutlineToFixed(const Outline& outline, FixedOutline& target) {
  target.reserve(target.size() + outline.size());
  for (const Contour& contour : outline) {
    FixedContour fixedContour;
    fixedContour.reserve(contour.size());
    for (const PointD& point : contour) fixedContour.push_back(ToFixed(point));
    target.push_back(std::move(fixedContour));
  }
}

}  // namespace korvane
