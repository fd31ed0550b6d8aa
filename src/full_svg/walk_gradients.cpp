// Areas painted with a gradient, cut into its bands: each band an area of its own in the
// colour and opacity the gradient has at the band's middle.
#include <algorithm>
#include <cmath>
#include <limits>

#include "full_svg/area_operations.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/walk_support.h"
#include "geometry/outline_pieces.h"

namespace korvane {

namespace {

Paint FlatPaint(const Rgb& colour) {
  Paint paint;
  paint.painted = true;
  paint.colour = colour;
  return paint;
}

// The box of the area with a margin that keeps the edges of the regions that cut it off its
// own edges.
void BoxWithMargin(const FixedOutline& area, PointD& boxMin, PointD& boxMax) {
  boxMin = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  boxMax = {-boxMin.x, -boxMin.y};
  for (const FixedContour& contour : area) {
    for (const FixedPoint& point : contour) {
      const PointD at = ToPointD(point);
      boxMin = {std::min(boxMin.x, at.x), std::min(boxMin.y, at.y)};
      boxMax = {std::max(boxMax.x, at.x), std::max(boxMax.y, at.y)};
    }
  }
  const double margin = std::max(boxMax.x - boxMin.x, boxMax.y - boxMin.y) * 0.01 + 1;
  boxMin = {boxMin.x - margin, boxMin.y - margin};
  boxMax = {boxMax.x + margin, boxMax.y + margin};
}

// A long outline (a wavy edge) is cut into parts of about this many points before its
// bands, so that every cut is a small one, and each band comes in parts with tight bounds.
constexpr std::size_t kBandPartVertices = 1024;

}  // namespace

void FullSvgWalk::AddGradientArea(FixedOutline area, const Paint& paint, double opacity,
                                  const SubpathList& geometry, const Placement& placement) {
  const GradientServer& server = *paint.gradient;
  if (server.transformUnreadable) ++approximations[kUnreadableTransformPhrase];
  GradientField field;
  switch (field.Place(server, GeometryBox(geometry), placement.viewport, placement.toRoot)) {
    case GradientPlacing::kBands:
      break;
    case GradientPlacing::kNothing:
      return;
    case GradientPlacing::kLastStop:
      if (opacity * server.stops.back().opacity > 0)
        AddArea(std::move(area), FlatPaint(server.stops.back().colour),
                opacity * server.stops.back().opacity);
      return;
    case GradientPlacing::kMeanColour:
      return AddArea(std::move(area), paint, opacity * paint.alpha);
  }
  double tMin = std::numeric_limits<double>::infinity(), tMax = -tMin;
  for (const FixedContour& contour : area) {
    for (const FixedPoint& point : contour) {
      const double t = field.At(ToPointD(point));
      tMin = std::min(tMin, t);
      tMax = std::max(tMax, t);
    }
  }
  tMin = std::min(tMin, field.LowestInside());
  if (!(tMax > tMin)) tMax = tMin + std::max(1.0, std::fabs(tMin)) * 1e-9;
  BandPlan plan = PlanGradientBands(server.stops, server.spread, tMin, tMax, banding.colourStep);
  if (plan.bands.empty()) {
    ++approximations["gradients of too many bands drawn in one colour"];
    return AddArea(std::move(area), paint, opacity * paint.alpha);
  }
  if (plan.colourStep > banding.colourStep)
    ++approximations["gradients cut in coarser bands (more than 1024)"];
  if (banding.colourCode) MergeBandsOfOneCode(plan.bands, banding.colourCode);
  AddBands(std::move(area), plan.bands, field, opacity);
}

void FullSvgWalk::AddBands(FixedOutline area, const std::vector<GradientBand>& bands,
                           const GradientField& field, double opacity) {
  BandCut cut{field, bands, opacity, ++lastLayer_};
  std::size_t points = 0;
  for (const FixedContour& contour : area) points += contour.size();
  if (points <= kBandPartVertices) return CutIntoBands(cut, std::move(area), 0, bands.size());
  std::vector<FixedOutline> parts;
  CutIntoPieces(area, parts, PieceRule::kKeepWindings, kBandPartVertices);
  for (FixedOutline& part : parts) CutIntoBands(cut, std::move(part), 0, bands.size());
}

// The area is halved at the band boundary in the middle, and each half again, so that every
// point of it goes through as many cuts as the logarithm of the band count, not the count:
// a long outline under a thousand bands would otherwise be cut a thousand times whole. A
// boundary that misses the area's box, or holds it, needs no cut.
//
// The edges of the cuts and of the bands count toward the drawing's bound on edges, like
// those of curves: a thousand bands on every one of many shapes would otherwise ask for hours.
void FullSvgWalk::CutIntoBands(const BandCut& cut, FixedOutline area, std::size_t first,
                               std::size_t end) {
  if (area.empty() || tooManyEdges_) return;
  if (end - first > 1) {
    const std::size_t middle = first + (end - first) / 2;
    PointD boxMin, boxMax;
    BoxWithMargin(area, boxMin, boxMax);
    GradientField::Cover cover;
    FixedOutline below, lower, upper;
    if (cut.field.Below(cut.bands[middle].from, boxMin, boxMax, Tolerance(), cover, below)) {
      if (cover == GradientField::Cover::kNone)
        return CutIntoBands(cut, std::move(area), middle, end);
      if (cover == GradientField::Cover::kWhole)
        return CutIntoBands(cut, std::move(area), first, middle);
      if (CountDrawnEdges(below) && IntersectAreas(area, below, lower) &&
          SubtractAreas(area, below, upper)) {
        CutIntoBands(cut, std::move(lower), first, middle);
        CutIntoBands(cut, std::move(upper), middle, end);
        return;
      }
    }
    if (tooManyEdges_) return;
    // What could not be cut keeps the colour of its first band.
    ++approximations["gradient bands that could not be cut"];
  }
  const GradientBand& band = cut.bands[first];
  if (cut.opacity * band.alpha > 0 && CountDrawnEdges(area)) {
    AddArea(std::move(area), FlatPaint(band.colour), cut.opacity * band.alpha);
    areas.back().layer = cut.layer;
  }
}

}  // namespace korvane
