// The two coordinate systems of a drawing: doubles in drawing units for reading and
// triangulating, and the clipping library's integers for cutting shapes against each other.
#pragma once

#include <clipper.hpp>
#include <cstdint>
#include <vector>

namespace korvane {

// One fixed-point unit is 1/100000 of a drawing unit.
constexpr double kFixedScale = 100000.0;

// The clipping library refuses magnitudes above this (2^62 - 1); a coordinate whose fixed-point
// form would reach it has no fixed-point form at all.
constexpr std::int64_t kFixedLimit = ClipperLib::hiRange;

struct PointD {
  double x = 0.0;
  double y = 0.0;
};

inline bool operator==(const PointD& a, const PointD& b) {
  return a.x == b.x && a.y == b.y;
}

// One closed polygon; the edge from the last point back to the first is implied.
using Contour = std::vector<PointD>;
// All contours that bound one filled region, holes included.
using Outline = std::vector<Contour>;

// The clipping library's own types, so outlines go to it without copying.
using FixedPoint = ClipperLib::IntPoint;
using FixedContour = ClipperLib::Path;
using FixedOutline = ClipperLib::Paths;

// Truncates toward zero after the product, so 0.29 (28999.999999999996 after scaling) becomes
// 28999. Only defined for coordinates that HasFixedForm accepts.
FixedPoint ToFixed(PointD point);

// Divides rather than multiplying by 1e-5: the two differ in the last bit for many values.
PointD ToPointD(FixedPoint point);

// True when the value is finite and its scaled, truncated form stays inside the clipping
// library's range. Readers reject any element with a coordinate that fails this.
bool HasFixedForm(double value);
bool HasFixedForm(PointD point);

// The points of all of an outline's contours.
std::size_t VertexCount(const Outline& outline);
std::size_t VertexCount(const FixedOutline& outline);

// Replaces the outline's contents by the converted source.
void OutlineFromFixed(Outline& outline, const FixedOutline& source);
// Appends the converted outline to the target.
void OutlineToFixed(const Outline& outline, FixedOutline& target);

}  // namespace korvane
