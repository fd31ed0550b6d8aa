/*
 * Turns basic shape elements into move, line, arc and close events. TraceBasicShape picks a tracer
 * by element name; the tracer reads the attributes, resolves lengths against the viewport and
 * sends the outline to the caller's PathEvents. A shape without a drawable size or points returns
 * kNothing before its first event, so the receiver sees either a whole outline or none. No state
 * is kept between calls.
 */
#include "full_svg/basic_shape_paths.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// rx and ry as SVG resolves them: one given stands for both, "auto" or a negative value is
// none given, and neither exceeds half the side it rounds.
void ResolveCornerRadii(const TiXmlElement& element, const ViewportSize& viewport, double width,
                        double height, double& rx, double& ry) {
  // The default of -1 marks a missing radius, so missing and negative values take the same path.
  // With rx="4" alone both become 4; with neither given both stay at -1 and end as 0, a square
  // corner.
  double readX = LengthOr(element, "rx", LengthAxis::kWidth, viewport, -1);
  double readY = LengthOr(element, "ry", LengthAxis::kHeight, viewport, -1);
  if (readX < 0) readX = readY;
  if (readY < 0) readY = readX;
  // The cut to half a side comes after one radius has stood in for the other. For rx="30" alone on
  // a 100 by 40 rect, ry first becomes 30 and is then cut to 20, while rx stays 30.
  rx = std::min(std::max(readX, 0.0), width / 2);
  ry = std::min(std::max(readY, 0.0), height / 2);
}

// Every length a shape reads takes its initial value where it is missing, and where it cannot
// be read (x="inherit", width="ten"), as renderers read it.
ShapeGeometry TraceRect(const TiXmlElement& element, const ViewportSize& viewport,
                        PathEvents& events) {
  const double x = LengthOr(element, "x", LengthAxis::kWidth, viewport, 0);
  const double y = LengthOr(element, "y", LengthAxis::kHeight, viewport, 0);
  const double width = LengthOr(element, "width", LengthAxis::kWidth, viewport, 0);
  const double height = LengthOr(element, "height", LengthAxis::kHeight, viewport, 0);
  // Written as a negated test so that a NaN size also counts as nothing to draw.
  if (!(width > 0 && height > 0)) return ShapeGeometry::kNothing;
  double rx, ry;
  ResolveCornerRadii(element, viewport, width, height, rx, ry);
  // One zero radius is enough for square corners: rx="0" ry="5" gives the plain four-sided outline
  // without arcs.
  if (rx == 0 || ry == 0) {
    events.MoveTo({x, y});
    events.LineTo({x + width, y});
    events.LineTo({x + width, y + height});
    events.LineTo({x, y + height});
    events.Close();
    return ShapeGeometry::kDrawn;
  }
  // Starts after the top left corner and runs clockwise on the screen, ending with the arc back to
  // this point. Where a radius is half its side, the lines along that side have zero length but
  // are still sent.
  events.MoveTo({x + rx, y});
  events.LineTo({x + width - rx, y});
  events.ArcTo(rx, ry, 0, false, true, {x + width, y + ry});
  events.LineTo({x + width, y + height - ry});
  events.ArcTo(rx, ry, 0, false, true, {x + width - rx, y + height});
  events.LineTo({x + rx, y + height});
  events.ArcTo(rx, ry, 0, false, true, {x, y + height - ry});
  events.LineTo({x, y + ry});
  events.ArcTo(rx, ry, 0, false, true, {x + rx, y});
  events.Close();
  return ShapeGeometry::kDrawn;
}

// Four quarter arcs, clockwise on the screen from the rightmost point, as SVG draws them.
void TraceEllipse(double cx, double cy, double rx, double ry, PathEvents& events) {
  // Each end point lies a quarter turn further on, so the same flags (small arc, positive sweep)
  // keep the centre at (cx, cy) for all four. A single full arc would end where it starts, and
  // such an arc draws nothing.
  events.MoveTo({cx + rx, cy});
  events.ArcTo(rx, ry, 0, false, true, {cx, cy + ry});
  events.ArcTo(rx, ry, 0, false, true, {cx - rx, cy});
  events.ArcTo(rx, ry, 0, false, true, {cx, cy - ry});
  events.ArcTo(rx, ry, 0, false, true, {cx + rx, cy});
  events.Close();
}

ShapeGeometry TraceCircleOrEllipse(const TiXmlElement& element, bool circle,
                                   const ViewportSize& viewport, PathEvents& events) {
  const double cx = LengthOr(element, "cx", LengthAxis::kWidth, viewport, 0);
  const double cy = LengthOr(element, "cy", LengthAxis::kHeight, viewport, 0);
  double rx, ry;
  if (circle) {
    rx = ry = LengthOr(element, "r", LengthAxis::kOther, viewport, 0);
  } else {
    // SVG 2: a missing radius takes the other one.
    rx = LengthOr(element, "rx", LengthAxis::kWidth, viewport, -1);
    ry = LengthOr(element, "ry", LengthAxis::kHeight, viewport, -1);
    // An ellipse with only rx="10" becomes a circle of radius 10. With both missing, both stay at
    // -1 and the size test below turns the shape away.
    if (rx < 0) rx = ry;
    if (ry < 0) ry = rx;
  }
  if (!(rx > 0 && ry > 0)) return ShapeGeometry::kNothing;
  TraceEllipse(cx, cy, rx, ry, events);
  return ShapeGeometry::kDrawn;
}

// Unlike the other shapes, a line has no size test: one whose two ends coincide is still sent and
// reported as drawn.
ShapeGeometry TraceLine(const TiXmlElement& element, const ViewportSize& viewport,
                        PathEvents& events) {
  events.MoveTo({LengthOr(element, "x1", LengthAxis::kWidth, viewport, 0),
                 LengthOr(element, "y1", LengthAxis::kHeight, viewport, 0)});
  events.LineTo({LengthOr(element, "x2", LengthAxis::kWidth, viewport, 0),
                 LengthOr(element, "y2", LengthAxis::kHeight, viewport, 0)});
  return ShapeGeometry::kDrawn;
}

// Points up to an error are drawn, as renderers draw them; a lone last number is dropped.
ShapeGeometry TracePointList(const TiXmlElement& element, bool closed, PathEvents& events) {
  const char* text = element.Attribute("points");
  if (text == nullptr) return ShapeGeometry::kNothing;
  std::vector<PointD> points;
  ParsePoints(text, points);
  if (points.empty()) return ShapeGeometry::kNothing;
  events.MoveTo(points.front());
  // A single point yields a move without any line, followed by a close for a polygon, and still
  // counts as drawn.
  for (std::size_t i = 1; i < points.size(); ++i) events.LineTo(points[i]);
  if (closed) events.Close();
  return ShapeGeometry::kDrawn;
}

}  // namespace

// Must list the same names as TraceBasicShape below: a name accepted here but not handled there
// would come back as kUnreadable. The comparison is exact, so case and any namespace prefix
// matter.
bool IsBasicShape(std::string_view name) {
  return name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
         name == "polyline" || name == "polygon";
}

ShapeGeometry TraceBasicShape(const TiXmlElement& element, const ViewportSize& viewport,
                              PathEvents& events) {
  const std::string_view name = element.ValueStr();
  if (name == "rect") return TraceRect(element, viewport, events);
  if (name == "circle") return TraceCircleOrEllipse(element, true, viewport, events);
  if (name == "ellipse") return TraceCircleOrEllipse(element, false, viewport, events);
  if (name == "line") return TraceLine(element, viewport, events);
  if (name == "polyline") return TracePointList(element, false, events);
  if (name == "polygon") return TracePointList(element, true, events);
  return ShapeGeometry::kUnreadable;
}

}  // namespace korvane
