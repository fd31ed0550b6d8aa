#include "full_svg/text_flow_area.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "full_svg/affine.h"
#include "full_svg/area_operations.h"
#include "full_svg/basic_shape_paths.h"
#include "full_svg/curve_flattening.h"
#include "full_svg/element_index.h"
#include "full_svg/transform_list.h"
#include "full_svg/walk_support.h"
#include "geometry/clipping.h"

namespace korvane {

namespace {

// A band is measured at each corner of the region inside it, but at no more columns than keep
// its cost (columns times the edges each crosses) under this bound; past it, at evenly spaced
// columns, so that a region of many thousands of edges costs a line no more than a few
// million steps.
constexpr std::size_t kMaxColumnSteps = 4000000;
constexpr std::size_t kFewestColumns = 64;
// Regions are flattened finer than drawn shapes: where a line starts follows the region's
// edge, and near a curve's top a chord's sag moves it sideways several times as far.
constexpr double kRegionTolerance = 1.0 / 16;
// A margin is followed this far at most: farther than any drawing's text reaches, and near
// enough that the grown shape's points keep their fixed-point form.
constexpr double kMaxShapeOffset = 1e9;
// A rounded corner of a padded or grown shape strays from its arc by at most this share of the
// distance (about eleven points a radian).
constexpr double kOffsetArcShare = 1e-3;
// A use of a use of ... a shape is followed this deep.
constexpr int kMaxUseDepth = 8;

// The polygons cut to the band between top and bottom: each ring stays closed (running along
// the band's edges where it left it), so the winding of every point inside the band is kept.
std::vector<Subpath> CutToBand(const SubpathList& polygons, double top, double bottom) {
  const auto cut = [](const std::vector<PointD>& ring, double limit, bool keepBelow) {
    std::vector<PointD> kept;
    const auto inside = [&](const PointD& p) { return keepBelow ? p.y >= limit : p.y <= limit; };
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const PointD& a = ring[i];
      const PointD& b = ring[(i + 1) % ring.size()];
      if (inside(a)) kept.push_back(a);
      if (inside(a) != inside(b)) {
        const double t = (limit - a.y) / (b.y - a.y);
        kept.push_back(PointD{a.x + t * (b.x - a.x), limit});
      }
    }
    return kept;
  };
  std::vector<Subpath> cutRings;
  for (const Subpath& polygon : polygons) {
    Subpath ring;
    ring.points = cut(cut(polygon.points, top, true), bottom, false);
    if (ring.points.size() >= 3) cutRings.push_back(std::move(ring));
  }
  return cutRings;
}

// How much of the vertical line at x between top and bottom lies inside the shape (nonzero)
// and outside the excluded shapes, both cut to that band.
double CoveredLength(const std::vector<Subpath>& shape, const std::vector<Subpath>& excluded,
                     double x, double top, double bottom) {
  // Crossings up the line: the winding each adds, to the shape's count or the excluded one's.
  struct Crossing {
    double y;
    int shape, excluded;
  };
  std::vector<Crossing> crossings;
  const auto collect = [&](const std::vector<Subpath>& rings, bool isShape) {
    for (const Subpath& ring : rings) {
      const std::size_t count = ring.points.size();
      for (std::size_t i = 0; i < count; ++i) {
        const PointD& a = ring.points[i];
        const PointD& b = ring.points[(i + 1) % count];
        if ((a.x <= x) == (b.x <= x)) continue;
        const double y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
        const int direction = b.x > a.x ? 1 : -1;
        crossings.push_back(Crossing{y, isShape ? direction : 0, isShape ? 0 : direction});
      }
    }
  };
  collect(shape, true);
  collect(excluded, false);
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.y < b.y; });
  double covered = 0, from = top;
  int inShape = 0, inExcluded = 0;
  for (const Crossing& crossing : crossings) {
    const double y = std::clamp(crossing.y, top, bottom);
    if (inShape != 0 && inExcluded == 0) covered += y - from;
    from = y;
    inShape += crossing.shape;
    inExcluded += crossing.excluded;
  }
  return covered;
}

// The columns between which the covered length changes linearly: the corners of the cut rings.
std::vector<double> Columns(const std::vector<Subpath>& shape,
                            const std::vector<Subpath>& excluded) {
  std::vector<double> columns;
  for (const std::vector<Subpath>* rings : {&shape, &excluded})
    for (const Subpath& ring : *rings)
      for (const PointD& point : ring.points) columns.push_back(point.x);
  const std::size_t edges = columns.size();
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  const std::size_t most =
      std::max(kFewestColumns, kMaxColumnSteps / std::max<std::size_t>(edges, 1));
  if (columns.size() > most) {
    const double left = columns.front(), right = columns.back();
    columns.resize(most);
    for (std::size_t i = 0; i < most; ++i)
      columns[i] = left + (right - left) * static_cast<double>(i) / static_cast<double>(most - 1);
  }
  return columns;
}

// The smallest convex ring round the shape's points (Andrew's monotone chain).
Subpath ConvexHull(const SubpathList& shape) {
  std::vector<PointD> points;
  for (const Subpath& ring : shape)
    points.insert(points.end(), ring.points.begin(), ring.points.end());
  std::sort(points.begin(), points.end(), [](const PointD& a, const PointD& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  const auto turn = [](const PointD& o, const PointD& a, const PointD& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  Subpath hull;
  hull.closed = true;
  std::vector<PointD>& chain = hull.points;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t start = chain.size();
    for (const PointD& point : points) {
      while (chain.size() >= start + 2 && turn(chain[chain.size() - 2], chain.back(), point) <= 0)
        chain.pop_back();
      chain.push_back(point);
    }
    chain.pop_back();
    std::reverse(points.begin(), points.end());
  }
  return hull;
}

// False when a point has no fixed-point form.
bool ToFixedOutline(const SubpathList& shape, FixedOutline& fixed) {
  for (const Subpath& ring : shape) {
    FixedContour& contour = fixed.emplace_back();
    for (const PointD& point : ring.points) {
      if (!HasFixedForm(point)) return false;
      contour.push_back(ToFixed(point));
    }
  }
  return true;
}

SubpathList FromFixedOutline(const FixedOutline& area) {
  SubpathList shape;
  for (const FixedContour& contour : area) {
    if (contour.size() < 3) continue;
    Subpath& ring = shape.emplace_back();
    ring.closed = true;
    for (const FixedPoint& point : contour) ring.points.push_back(ToPointD(point));
  }
  return shape;
}

// The shape's area by the nonzero rule, its outlines turning one way and its holes the other.
bool NormalisedArea(const SubpathList& shape, FixedOutline& area) {
  FixedOutline contours;
  return ToFixedOutline(shape, contours) && NormaliseArea(contours, FillRule::kNonZero, area);
}

bool TraceShape(const TiXmlElement& shape, const ElementIndex& index, const ViewportSize& viewport,
                double tolerance, const Affine& outer, int depth, SubpathList& polygons) {
  Affine transform = outer;
  if (const char* text = shape.Attribute("transform")) {
    Affine own;
    if (ParseTransform(text, own)) transform = own.Then(outer);
  }
  const std::string& name = shape.ValueStr();
  if (name == "use") {
    const char* href = HrefOf(shape);
    const TiXmlElement* target = href != nullptr ? index.Find(href) : nullptr;
    if (target == nullptr || depth >= kMaxUseDepth || target == &shape) return false;
    const Affine moved = Affine{1,
                                0,
                                0,
                                1,
                                LengthOr(shape, "x", LengthAxis::kWidth, viewport, 0),
                                LengthOr(shape, "y", LengthAxis::kHeight, viewport, 0)}
                             .Then(transform);
    return TraceShape(*target, index, viewport, tolerance, moved, depth + 1, polygons);
  }
  CurveFlattener flattener(tolerance * kRegionTolerance);
  if (name == "path") {
    const char* data = shape.Attribute("d");
    if (data == nullptr) return false;
    ParsePathData(data, flattener);
  } else if (!IsBasicShape(name) ||
             TraceBasicShape(shape, viewport, flattener) != ShapeGeometry::kDrawn) {
    return false;
  }
  for (Subpath& subpath : flattener.TakeSubpaths()) {
    for (PointD& point : subpath.points) point = transform.Apply(point);
    if (subpath.points.size() >= 3) polygons.push_back(std::move(subpath));
  }
  return !polygons.empty();
}

}  // namespace

bool ReadAreaShape(const TiXmlElement& shape, const ElementIndex& index,
                   const ViewportSize& viewport, double tolerance, SubpathList& polygons) {
  return TraceShape(shape, index, viewport, tolerance, Affine{}, 0, polygons);
}

SubpathList OffsetShape(const SubpathList& shape, double distance, double tolerance) {
  // No point of a shape lies farther inside it than half its box's shorter side.
  const auto [top, bottom] = VerticalExtent(shape);
  double left = std::numeric_limits<double>::infinity(), right = -left;
  for (const Subpath& ring : shape)
    for (const PointD& point : ring.points) {
      left = std::min(left, point.x);
      right = std::max(right, point.x);
    }
  if (!(-distance < std::min(right - left, bottom - top) / 2)) return {};
  distance = std::min(distance, kMaxShapeOffset);
  // Grown farther than its own size, a shape is its hull grown, within its size: grown as it
  // is, each of its edges would cross every other once moved (a comb of thousands of teeth
  // with a margin of a million units took minutes).
  const bool byHull = distance > std::hypot(right - left, bottom - top);
  // Each rounded corner takes a bounded number of points whatever the distance.
  const double arcTolerance =
      std::max(tolerance * kRegionTolerance, std::fabs(distance) * kOffsetArcShare);
  FixedOutline area, moved;
  if (!NormalisedArea(byHull ? SubpathList{ConvexHull(shape)} : shape, area) ||
      !OffsetArea(area, distance * kFixedScale, arcTolerance * kFixedScale, moved))
    return shape;
  return FromFixedOutline(moved);
}

SubpathList UniteShapes(const std::vector<SubpathList>& shapes) {
  FixedOutline united;
  // A shape the library cannot take is kept out of as it is.
  SubpathList unmoved;
  for (const SubpathList& shape : shapes) {
    FixedOutline area, both;
    if (NormalisedArea(shape, area) && UniteAreas(united, area, both))
      united = std::move(both);
    else
      unmoved.insert(unmoved.end(), shape.begin(), shape.end());
  }
  SubpathList result = FromFixedOutline(united);
  result.insert(result.end(), unmoved.begin(), unmoved.end());
  return result;
}

std::vector<Stretch> BandStretches(const SubpathList& shape, const SubpathList& excluded,
                                   double top, double bottom, bool& touched) {
  touched = false;
  const std::vector<Subpath> cutShape = CutToBand(shape, top, bottom);
  const std::vector<Subpath> cutExcluded = CutToBand(excluded, top, bottom);
  const double needed = kCoveredLineShare * (bottom - top);
  const std::vector<double> columns = Columns(cutShape, cutExcluded);
  std::vector<Stretch> stretches;
  const auto add = [&](double left, double right) {
    if (!(right > left)) return;
    if (!stretches.empty() && stretches.back().second >= left - 1e-9)
      stretches.back().second = std::max(stretches.back().second, right);
    else
      stretches.emplace_back(left, right);
  };
  for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
    // Linear between two columns (a shape's upright edge makes it jump at one): two samples
    // inside give its value at either end.
    const double a = columns[i], b = columns[i + 1], width = b - a;
    const double early = CoveredLength(cutShape, cutExcluded, a + width / 4, top, bottom);
    const double late = CoveredLength(cutShape, cutExcluded, a + 3 * width / 4, top, bottom);
    const double atLeft = early - (late - early) / 2, atRight = late + (late - early) / 2;
    touched = touched || early > 0 || late > 0;
    if (atLeft >= needed - 1e-9 && atRight >= needed - 1e-9) {
      add(a, b);
    } else if (atLeft >= needed - 1e-9 || atRight >= needed - 1e-9) {
      const double cross = a + (needed - atLeft) / (atRight - atLeft) * width;
      atLeft >= needed - 1e-9 ? add(a, cross) : add(cross, b);
    }
  }
  return stretches;
}

double AreaTop(const SubpathList& shape, const SubpathList& excluded) {
  const double top = VerticalExtent(shape).first;
  if (excluded.empty()) return top;
  FixedOutline area, cut, left;
  if (!NormalisedArea(shape, area) || !NormalisedArea(excluded, cut) ||
      !SubtractAreas(area, cut, left))
    return top;
  return left.empty() ? std::numeric_limits<double>::infinity()
                      : VerticalExtent(FromFixedOutline(left)).first;
}

std::pair<double, double> VerticalExtent(const SubpathList& shape) {
  double top = std::numeric_limits<double>::infinity(), bottom = -top;
  for (const Subpath& polygon : shape)
    for (const PointD& point : polygon.points) {
      top = std::min(top, point.y);
      bottom = std::max(bottom, point.y);
    }
  return {top, bottom};
}

}  // namespace korvane
