// The SVG value grammars the full reading needs, read with SVG++'s parsers from attribute
// texts of the document the program already loaded. The Boost.Spirit grammars behind them
// compile slowly, so they live in one translation unit behind this plain interface.
#pragma once

#include <vector>

#include "drawing/point_types.h"
#include "full_svg/affine.h"
#include "full_svg/style.h"

namespace korvane {

// Path data as absolute segments: shorthands (H, V, S, T) already expanded, relative
// coordinates already resolved, the current point kept by the caller.
class PathEvents {
 public:
  virtual ~PathEvents() = default;
  virtual void MoveTo(PointD to) = 0;
  virtual void LineTo(PointD to) = 0;
  virtual void QuadraticTo(PointD control, PointD to) = 0;
  virtual void CubicTo(PointD control1, PointD control2, PointD to) = 0;
  virtual void ArcTo(double radiusX, double radiusY, double rotationDegrees, bool largeArc,
                     bool sweep, PointD to) = 0;
  virtual void Close() = 0;
};

// Delivers every segment up to the first error, as renderers draw path data up to it; false
// when there was an error.
bool ParsePathData(const char* text, PathEvents& events);

// Which side of the viewport a percentage refers to.
enum class LengthAxis { kWidth, kHeight, kOther };

// A length with its unit (px, mm, %, em, ...) in user units; percentages of the viewport size,
// em of its font size (ex of half of it). This is SVG's grammar of a geometry attribute (x,
// width, r), read by SVG++; lengths in style declarations are read by ParseLength of
// style_values.h instead, by CSS's grammar, which SVG++ does not know: blanks around the value,
// units in any case, numbers as CSS writes them.
bool ParseLength(const char* text, LengthAxis axis, const ViewportSize& viewport, double& length);

// A plain number (opacity and the like allow nothing else).
bool ParseNumber(const char* text, double& number);

struct ViewBox {
  double x = 0, y = 0, width = 0, height = 0;
};
bool ParseViewBox(const char* text, ViewBox& box);

// preserveAspectRatio: where the viewBox goes inside the viewport, and whether it fits inside
// (meet) or covers it (slice). align 0 is the start, 0.5 the middle, 1 the end of each axis.
struct AspectRatio {
  bool none = false;  // stretch to the viewport
  double alignX = 0.5, alignY = 0.5;
  bool slice = false;
};
bool ParseAspectRatio(const char* text, AspectRatio& ratio);

// The points of polyline and polygon, up to the first error or a lone last number; false when
// the text held an error.
bool ParsePoints(const char* text, std::vector<PointD>& points);

}  // namespace korvane
