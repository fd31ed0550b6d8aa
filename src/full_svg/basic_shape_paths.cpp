#include "full_svg/basic_shape_paths.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

namespace korvane {

namespace {

// A missing attribute takes its default; one that cannot be read makes the element unreadable.
bool ReadLength(const TiXmlElement& element, const char* name, LengthAxis axis,
                const ViewportSize& viewport, double fallback, double& length) {
  const char* text = element.Attribute(name);
  if (text == nullptr) {
    length = fallback;
    return true;
  }
  return ParseLength(text, axis, viewport.width, viewport.height, length);
}

// rx and ry as SVG resolves them: one given stands for both, "auto" or a negative value is
// none given, and neither exceeds half the side it rounds.
void ResolveCornerRadii(const TiXmlElement& element, const ViewportSize& viewport, double width,
                        double height, double& rx, double& ry) {
  double readX = -1, readY = -1;
  if (!ReadLength(element, "rx", LengthAxis::kWidth, viewport, -1, readX)) readX = -1;
  if (!ReadLength(element, "ry", LengthAxis::kHeight, viewport, -1, readY)) readY = -1;
  if (readX < 0) readX = readY;
  if (readY < 0) readY = readX;
  rx = std::min(std::max(readX, 0.0), width / 2);
  ry = std::min(std::max(readY, 0.0), height / 2);
}

ShapeGeometry TraceRect(const TiXmlElement& element, const ViewportSize& viewport,
                        PathEvents& events) {
  double x, y, width, height;
  if (!ReadLength(element, "x", LengthAxis::kWidth, viewport, 0, x) ||
      !ReadLength(element, "y", LengthAxis::kHeight, viewport, 0, y) ||
      !ReadLength(element, "width", LengthAxis::kWidth, viewport, 0, width) ||
      !ReadLength(element, "height", LengthAxis::kHeight, viewport, 0, height))
    return ShapeGeometry::kUnreadable;
  if (!(width > 0 && height > 0)) return ShapeGeometry::kNothing;
  double rx, ry;
  ResolveCornerRadii(element, viewport, width, height, rx, ry);
  if (rx == 0 || ry == 0) {
    events.MoveTo({x, y});
    events.LineTo({x + width, y});
    events.LineTo({x + width, y + height});
    events.LineTo({x, y + height});
    events.Close();
    return ShapeGeometry::kDrawn;
  }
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
  events.MoveTo({cx + rx, cy});
  events.ArcTo(rx, ry, 0, false, true, {cx, cy + ry});
  events.ArcTo(rx, ry, 0, false, true, {cx - rx, cy});
  events.ArcTo(rx, ry, 0, false, true, {cx, cy - ry});
  events.ArcTo(rx, ry, 0, false, true, {cx + rx, cy});
  events.Close();
}

ShapeGeometry TraceCircleOrEllipse(const TiXmlElement& element, bool circle,
                                   const ViewportSize& viewport, PathEvents& events) {
  double cx, cy, rx, ry;
  if (!ReadLength(element, "cx", LengthAxis::kWidth, viewport, 0, cx) ||
      !ReadLength(element, "cy", LengthAxis::kHeight, viewport, 0, cy))
    return ShapeGeometry::kUnreadable;
  if (circle) {
    if (!ReadLength(element, "r", LengthAxis::kOther, viewport, 0, rx))
      return ShapeGeometry::kUnreadable;
    ry = rx;
  } else {
    // SVG 2: a missing radius takes the other one.
    if (!ReadLength(element, "rx", LengthAxis::kWidth, viewport, -1, rx) ||
        !ReadLength(element, "ry", LengthAxis::kHeight, viewport, -1, ry))
      return ShapeGeometry::kUnreadable;
    if (rx < 0) rx = ry;
    if (ry < 0) ry = rx;
  }
  if (!(rx > 0 && ry > 0)) return ShapeGeometry::kNothing;
  TraceEllipse(cx, cy, rx, ry, events);
  return ShapeGeometry::kDrawn;
}

ShapeGeometry TraceLine(const TiXmlElement& element, const ViewportSize& viewport,
                        PathEvents& events) {
  double x1, y1, x2, y2;
  if (!ReadLength(element, "x1", LengthAxis::kWidth, viewport, 0, x1) ||
      !ReadLength(element, "y1", LengthAxis::kHeight, viewport, 0, y1) ||
      !ReadLength(element, "x2", LengthAxis::kWidth, viewport, 0, x2) ||
      !ReadLength(element, "y2", LengthAxis::kHeight, viewport, 0, y2))
    return ShapeGeometry::kUnreadable;
  events.MoveTo({x1, y1});
  events.LineTo({x2, y2});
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
  for (std::size_t i = 1; i < points.size(); ++i) events.LineTo(points[i]);
  if (closed) events.Close();
  return ShapeGeometry::kDrawn;
}

}  // namespace

bool IsBasicShape(const std::string& name) {
  return name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
         name == "polyline" || name == "polygon";
}

ShapeGeometry TraceBasicShape(const TiXmlElement& element, const ViewportSize& viewport,
                              PathEvents& events) {
  const std::string& name = element.ValueStr();
  if (name == "rect") return TraceRect(element, viewport, events);
  if (name == "circle") return TraceCircleOrEllipse(element, true, viewport, events);
  if (name == "ellipse") return TraceCircleOrEllipse(element, false, viewport, events);
  if (name == "line") return TraceLine(element, viewport, events);
  if (name == "polyline") return TracePointList(element, false, events);
  if (name == "polygon") return TracePointList(element, true, events);
  return ShapeGeometry::kUnreadable;
}

}  // namespace korvane
