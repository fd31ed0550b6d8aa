/*
 * Reads a marker element's attributes into a MarkerFrame, then turns that frame into the
 * transforms that put the marker's content on one vertex of a path. ReadMarkerFrame comes first
 * and its frame holds nothing of a vertex, so it can serve PlaceMarker for vertex after vertex.
 * When it returns false the frame may be only partly filled and is not meant to be placed.
 */
#include "full_svg/marker_frame.h"

#include <tinyxml.h>

#include <cmath>
#include <string>

#include "full_svg/style_text.h"
#include "full_svg/viewport.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInitialMarkerSize = 3;

struct AngleUnit {
  const char* name;
  double radians;  // of one unit
};

constexpr AngleUnit kAngleUnits[] = {
    {"", kPi / 180}, {"deg", kPi / 180}, {"rad", 1}, {"grad", kPi / 200}, {"turn", 2 * kPi}};

// Turns the x axis toward the y axis for a positive angle, the same sense as the atan2 angles of
// AutoOrientation.
Affine Rotation(double angle) {
  const double cosine = std::cos(angle), sine = std::sin(angle);
  return Affine{cosine, sine, -sine, cosine, 0, 0};
}

Affine Scale(double factor) {
  return Affine{factor, 0, 0, factor, 0, 0};
}

}  // namespace

bool IsMarkable(std::string_view name) {
  return name == "path" || name == "line" || name == "polyline" || name == "polygon";
}

bool ParseMarkerOrientation(const char* text, MarkerOrientation& orientation, double& angle) {
  std::string_view value = TrimCssSpaces(text);
  if (EqualsIgnoringCase(value, "auto")) {
    orientation = MarkerOrientation::kAuto;
    return true;
  }
  if (EqualsIgnoringCase(value, "auto-start-reverse")) {
    orientation = MarkerOrientation::kAutoStartReverse;
    return true;
  }
  double number = 0;
  if (!ScanCssNumber(value, number)) return false;
  // What is left after the number must be a whole unit name, and the empty name takes a bare
  // number as degrees: "0.25turn", "100grad" and "90" all give pi / 2.
  for (const AngleUnit& unit : kAngleUnits) {
    if (!EqualsIgnoringCase(value, unit.name)) continue;
    const double radians = number * unit.radians;
    // A finite number can still overflow here, as 1e308 turns do; both outputs are then left
    // untouched.
    if (!std::isfinite(radians)) return false;
    orientation = MarkerOrientation::kFixedAngle;
    angle = radians;
    return true;
  }
  return false;
}

bool ReadMarkerFrame(const TiXmlElement& marker, const ViewportSize& viewport, MarkerFrame& frame) {
  frame = MarkerFrame{};
  frame.width = LengthOr(marker, "markerWidth", LengthAxis::kWidth, viewport, kInitialMarkerSize);
  frame.height =
      LengthOr(marker, "markerHeight", LengthAxis::kHeight, viewport, kInitialMarkerSize);
  // Written as a negated test so that NaN is refused along with zero and negative sizes.
  if (!(frame.width > 0 && frame.height > 0)) return false;
  if (const char* text = marker.Attribute("viewBox"); text != nullptr) {
    frame.hasViewBox = ParseViewBox(text, frame.viewBox);
    if (frame.hasViewBox && !(frame.viewBox.width > 0 && frame.viewBox.height > 0)) return false;
  }
  if (const char* text = marker.Attribute("preserveAspectRatio"))
    ParseAspectRatio(text, frame.aspectRatio);
  // Percentages in refX and refY refer to the viewBox's size when there is one, so the viewBox has
  // to be read before them.
  const ViewportSize content = frame.hasViewBox
                                   ? ViewportSize{frame.viewBox.width, frame.viewBox.height}
                                   : ViewportSize{frame.width, frame.height};
  frame.refX = LengthOr(marker, "refX", LengthAxis::kWidth, content, 0);
  frame.refY = LengthOr(marker, "refY", LengthAxis::kHeight, content, 0);
  if (const char* text = marker.Attribute("orient"))
    ParseMarkerOrientation(text, frame.orientation, frame.angle);
  if (const char* text = marker.Attribute("markerUnits"))
    frame.scaledByStrokeWidth = std::string(text) != "userSpaceOnUse";
  return true;
}

// The reference point, mapped through the viewBox, lands on the vertex; the viewport turns
// about it and is scaled by the stroke width about it.
MarkerPlacement PlaceMarker(const MarkerFrame& frame, const PathVertex& vertex, bool start,
                            double strokeWidth) {
  MarkerPlacement placement;
  placement.contentViewport = ViewportSize{frame.width, frame.height};
  if (frame.hasViewBox) {
    placement.contentToViewport = ViewBoxTransform(frame.viewBox, frame.aspectRatio,
                                                   ViewportRect{0, 0, frame.width, frame.height});
    placement.contentViewport = ViewportSize{frame.viewBox.width, frame.viewBox.height};
  }
  const PointD reference = placement.contentToViewport.Apply({frame.refX, frame.refY});
  double angle = frame.angle;
  if (frame.orientation != MarkerOrientation::kFixedAngle) angle = AutoOrientation(vertex);
  if (frame.orientation == MarkerOrientation::kAutoStartReverse && start) angle += kPi;
  // The order matters: with the reference at (2, 0), stroke width 2, a quarter turn and the vertex
  // at (10, 10), the viewport point (5, 0) goes to (3, 0), (6, 0), (0, 6) and lands on (10, 16).
  placement.viewportToUser = Translation(-reference.x, -reference.y)
                                 .Then(Scale(frame.scaledByStrokeWidth ? strokeWidth : 1))
                                 .Then(Rotation(angle))
                                 .Then(Translation(vertex.position.x, vertex.position.y));
  return placement;
}

}  // namespace korvane
