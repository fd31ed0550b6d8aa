// A marker's own attributes and where they put its content at one vertex: the viewport of
// markerWidth by markerHeight, its viewBox, the reference point that sits on the vertex, the
// orientation and the scale of markerUnits.
#pragma once

#include <string>
#include <string_view>

#include "full_svg/affine.h"
#include "full_svg/marker_vertices.h"
#include "full_svg/style.h"
#include "full_svg/svg_values.h"

class TiXmlElement;

namespace korvane {

// path, line, polyline and polygon: the elements markers are drawn on.
bool IsMarkable(std::string_view name);

enum class MarkerOrientation { kFixedAngle, kAuto, kAutoStartReverse };

struct MarkerFrame {
  double width = 3, height = 3;  // the viewport, in marker units
  double refX = 0, refY = 0;     // in the content's coordinates (the viewBox's when there is one)
  bool hasViewBox = false;
  ViewBox viewBox;
  AspectRatio aspectRatio;
  MarkerOrientation orientation = MarkerOrientation::kFixedAngle;
  double angle = 0;                 // radians, for a fixed angle
  bool scaledByStrokeWidth = true;  // markerUnits="strokeWidth", the initial value
};

// False when the marker draws nothing at all: a viewport or viewBox of no size.
bool ReadMarkerFrame(const TiXmlElement& marker, const ViewportSize& viewport, MarkerFrame& frame);

// orient as SVG writes it: auto, auto-start-reverse, or an angle (deg, rad, grad, turn, or a
// bare number of degrees). False for anything else, which leaves the orientation as it was.
bool ParseMarkerOrientation(const char* text, MarkerOrientation& orientation, double& angle);

struct MarkerPlacement {
  Affine viewportToUser;         // the viewport's coordinates to the marked element's user space
  Affine contentToViewport;      // the viewBox into the viewport (identity without one)
  ViewportSize contentViewport;  // what percentages in the content refer to
};

// The marker at one vertex: start tells auto-start-reverse which vertex turns round.
MarkerPlacement PlaceMarker(const MarkerFrame& frame, const PathVertex& vertex, bool start,
                            double strokeWidth);

}  // namespace korvane
