// Shape elements: their geometry flattened, then filled and stroked as areas in the root's space.
#include <tinyxml.h>

#include <cmath>

#include "full_svg/area_operations.h"
#include "full_svg/basic_shape_paths.h"
#include "full_svg/curve_flattening.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/marker_frame.h"
#include "full_svg/stroke_outline.h"
#include "full_svg/viewport.h"
#include "svg/shape_rejection.h"

namespace korvane {

namespace {

// Tells only that a reference was written. Whether it names a marker element is settled later, in
// MarkerElement.
bool HasMarkers(const ComputedStyle& style) {
  return !style.markerStart.empty() || !style.markerMid.empty() || !style.markerEnd.empty();
}

double PointsIn(const SubpathList& subpaths) {
  double points = 0;
  for (const Subpath& subpath : subpaths) points += static_cast<double>(subpath.points.size());
  return points;
}

double PointsIn(const FixedOutline& area) {
  double points = 0;
  for (const FixedContour& contour : area) points += static_cast<double>(contour.size());
  return points;
}

// Stops at the first point with no fixed form and returns false, leaving the contours finished so
// far in the output. A caller must then give up the whole outline, as DrawFill does.
bool ToRootContours(const SubpathList& subpaths, const Affine& toRoot, FixedOutline& contours) {
  for (const Subpath& subpath : subpaths) {
    FixedContour contour;
    contour.reserve(subpath.points.size());
    for (const PointD& point : subpath.points) {
      const PointD mapped = toRoot.Apply(point);
      if (!HasFixedForm(mapped)) return false;
      contour.push_back(ToFixed(mapped));
    }
    contours.push_back(std::move(contour));
  }
  return true;
}

}  // namespace

void FullSvgWalk::DrawShape(const TiXmlElement& element, const ComputedStyle& style,
                            const Placement& placement) {
  if (!style.visible) {
    if (!clipMode_) ++drewNothing["shapes hidden (visibility hidden)"];
    return;
  }
  // Drawing reports nothing back, so the number of areas and the sum of rejections are taken
  // before and compared after. If neither has changed, the shape left no trace and is counted
  // under drewNothing.
  const std::size_t firstArea = areas.size();
  const int rejectedBefore = RejectedCount();
  DrawShapeAreas(element, style, placement);
  // A shape skipped for a reason of its own has been counted already.
  if (clipMode_ || geometryOnly_ || areas.size() != firstArea || tooManyEdges_ ||
      RejectedCount() != rejectedBefore)
    return;
  if (!style.fill.painted && !style.stroke.painted)
    ++drewNothing["shapes without fill or stroke"];
  else
    ++drewNothing["shapes of no area"];
}

// Summed over every reason, so that a rise under any one of them shows, without DrawShape knowing
// which reason applied.
int FullSvgWalk::RejectedCount() const {
  int count = 0;
  for (const auto& [why, times] : rejections) count += times;
  return count;
}

// Adds to one total that runs across shapes. Once it passes the bound, tooManyEdges_ stays set, so
// later calls return false as well. Reaching the bound exactly is still allowed.
bool FullSvgWalk::CountDrawnEdges(const SubpathList& outline) {
  edgesDrawn_ += PointsIn(outline);
  if (edgesDrawn_ > bounds.drawnEdges) tooManyEdges_ = true;
  return !tooManyEdges_;
}

bool FullSvgWalk::CountDrawnEdges(const FixedOutline& outline) {
  edgesDrawn_ += PointsIn(outline);
  if (edgesDrawn_ > bounds.drawnEdges) tooManyEdges_ = true;
  return !tooManyEdges_;
}

void FullSvgWalk::DrawShapeAreas(const TiXmlElement& element, const ComputedStyle& style,
                                 const Placement& placement) {
  const double stretch = LargestStretch(placement.toRoot);
  // Tested before the division below: an infinite stretch would turn the tolerance into 0, and a
  // NaN would spread into it.
  if (!std::isfinite(stretch)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return;
  }
  if (!(stretch > 0)) return;  // a transform that flattens the plane leaves no area
  // Asked of the flattener, not taken here: a shape of straight edges does not consult it.
  CurveFlattener flattener(tolerance_ / stretch, bounds.drawnEdges - edgesDrawn_);
  const std::string& name = element.ValueStr();
  // A clip takes the bare geometry: no stroke, no markers.
  const bool marked = !clipMode_ && IsMarkable(name) && HasMarkers(style);
  MarkerVertexCollector markerVertices;
  PathEventsPair both(flattener, markerVertices);
  // One reading of the geometry feeds both the flattener and the marker vertices. Without markers
  // the events go to the flattener alone and markerVertices stays empty.
  PathEvents& events = marked ? static_cast<PathEvents&>(both) : flattener;
  if (name == "path") {
    const char* data = element.Attribute("d");
    if (data == nullptr) return;
    if (!ParsePathData(data, events)) ++approximations["path data drawn up to an error"];
  } else if (TraceBasicShape(element, placement.viewport, events) == ShapeGeometry::kUnreadable) {
    ++rejections[name + " elements with unreadable lengths"];
    return;
  }
  if (flattener.ToleranceUsed()) toleranceConsulted_ = true;
  const SubpathList subpaths = flattener.TakeSubpaths();
  edgesDrawn_ += PointsIn(subpaths);
  if (flattener.Exhausted() || edgesDrawn_ > bounds.drawnEdges) {
    tooManyEdges_ = true;
    return;
  }
  // Comes before the returns below, because a walk that wants geometry alone needs this step and
  // nothing after it.
  KeepBoxGeometry(subpaths, placement.toRoot);
  if (geometryOnly_) return;
  if (!clipMode_) ++shapeElementsRead;
  if (subpaths.empty()) return;
  // A clip ignores paint-order and goes straight to the fill, which in clip mode does not ask
  // whether the shape is painted.
  if (clipMode_) return DrawFill(element, subpaths, style, placement);
  for (const PaintLayer layer : style.paintOrder) {
    if (layer == PaintLayer::kFill) DrawFill(element, subpaths, style, placement);
    if (layer == PaintLayer::kStroke) DrawStroke(element, subpaths, style, placement);
    if (layer == PaintLayer::kMarkers && marked)
      DrawMarkers(markerVertices.TakeVertices(), style, placement);
  }
}

// Open sub-paths are filled as if closed by a straight edge: the contours close themselves.
void FullSvgWalk::DrawFill(const TiXmlElement& element, const SubpathList& subpaths,
                           const ComputedStyle& elementStyle, const Placement& placement,
                           const SubpathList* paintBox) {
  // Declared outside the call because style may refer to it, so it has to live as long as style
  // does.
  ComputedStyle inContext;
  const ComputedStyle& style = WithContextPaints(elementStyle, inContext);
  const double opacity = style.fillOpacity * style.fill.alpha;
  // Written as a negated comparison so that a NaN opacity is dropped along with zero. For a clip
  // the area counts even with no fill or a transparent one.
  if (!clipMode_ && (!style.fill.painted || !(opacity > 0))) return;
  FixedOutline contours;
  if (!ToRootContours(subpaths, placement.toRoot, contours)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return;
  }
  FixedOutline area;
  // Both failures, a point out of range and an outline that cannot be normalised, are counted
  // under the same phrase, and DrawShape then sees the rise and does not count the shape again.
  if (!NormaliseArea(contours, clipMode_ ? style.clipRule : style.fillRule, area)) {
    ++rejections[OutOfRangePhrase(element.ValueStr())];
    return;
  }
  if (area.empty()) return;
  // A gradient is passed the plain fillOpacity together with the paint, whereas patterns and flat
  // colours get the product with the paint's alpha: 0.5 and 0.5 give 0.25. When paintBox is given,
  // the paint is placed by that geometry instead of the shape's own.
  if (!clipMode_ && style.fill.gradient != nullptr)
    return AddGradientArea(std::move(area), style.fill, style.fillOpacity,
                           paintBox != nullptr ? *paintBox : subpaths, placement);
  if (style.fill.pattern != nullptr && !clipMode_)
    return DrawPatternArea(std::move(area), style.fill, opacity,
                           paintBox != nullptr ? *paintBox : subpaths, placement);
  // In clip mode gradients and patterns end up here too, since only the area matters.
  AddArea(std::move(area), style.fill, opacity);
}

void FullSvgWalk::DrawStroke(const TiXmlElement& element, const SubpathList& subpaths,
                             const ComputedStyle& elementStyle, const Placement& placement,
                             const SubpathList* paintBox) {
  ComputedStyle inContext;
  const ComputedStyle& style = WithContextPaints(elementStyle, inContext);
  const double opacity = style.strokeOpacity * style.stroke.alpha;
  if (!style.stroke.painted || !(opacity > 0) || !(style.strokeWidth > 0)) return;
  StrokeStyle stroke;
  stroke.width = style.strokeWidth;
  stroke.join = style.lineJoin;
  stroke.cap = style.lineCap;
  stroke.miterLimit = style.miterLimit;
  stroke.dashArray = DashArray(style);
  stroke.dashOffset = style.dashOffset;
  FixedOutline area;
  // The outline is built from the path in user units and comes out in the root's space. Dashes
  // drawn solid still leave an area to paint, so that case carries on. The last three leave the
  // stroke out, but a fill already added stays.
  switch (OutlineStroke(subpaths, stroke, placement.toRoot, Tolerance(), area)) {
    case StrokeResult::kPainted:
      break;
    case StrokeResult::kDashesDrawnSolid:
      ++approximations["dashed strokes drawn solid (too many dashes)"];
      break;
    case StrokeResult::kOutOfRange:
      ++rejections[OutOfRangePhrase(element.ValueStr())];
      return;
    case StrokeResult::kTooWide:
      ++approximations["strokes far wider than their path's detail left off"];
      return;
    case StrokeResult::kFailed:
      ++approximations["strokes the clipping library could not outline left off"];
      return;
  }
  if (area.empty()) return;
  // A stroke's outline can hold far more points than its path, above all when dashed, so it is
  // charged to the same total. The result is not tested: this stroke is still painted, and
  // tooManyEdges_ keeps the news.
  CountDrawnEdges(area);
  if (style.stroke.gradient != nullptr)
    return AddGradientArea(std::move(area), style.stroke, style.strokeOpacity,
                           paintBox != nullptr ? *paintBox : subpaths, placement);
  if (style.stroke.pattern != nullptr)
    return DrawPatternArea(std::move(area), style.stroke, opacity,
                           paintBox != nullptr ? *paintBox : subpaths, placement);
  AddArea(std::move(area), style.stroke, opacity);
}

}  // namespace korvane
