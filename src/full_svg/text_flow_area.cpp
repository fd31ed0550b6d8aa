#include "full_svg/text_flow_area.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "full_svg/affine.h"
#include "full_svg/basic_shape_paths.h"
#include "full_svg/curve_flattening.h"
#include "full_svg/element_index.h"
#include "full_svg/transform_list.h"
#include "full_svg/walk_support.h"

namespace korvane {

namespace {

// A band is tested along this many rows: a shape's edge that cuts into the band between
// two rows by less than a twelfth of its height goes unseen, as Inkscape lets a line stand
// where the shape covers nine tenths of it.
constexpr int kBandRows = 12;
// A use of a use of ... a shape is followed this deep.
constexpr int kMaxUseDepth = 8;

// Where the horizontal line at y crosses the polygons, with the winding each crossing adds.
std::vector<std::pair<double, int>> Crossings(const SubpathList& polygons, double y) {
  std::vector<std::pair<double, int>> crossings;
  for (const Subpath& polygon : polygons) {
    const std::size_t count = polygon.points.size();
    for (std::size_t i = 0; i < count; ++i) {
      const PointD& a = polygon.points[i];
      const PointD& b = polygon.points[(i + 1) % count];
      // Half-open in y, so that a vertex on the line is crossed once.
      if ((a.y <= y) == (b.y <= y)) continue;
      const double x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
      crossings.emplace_back(x, b.y > a.y ? 1 : -1);
    }
  }
  std::sort(crossings.begin(), crossings.end());
  return crossings;
}

// The stretches of the line at y inside the polygons by the nonzero rule.
std::vector<Stretch> InsideAt(const SubpathList& polygons, double y) {
  std::vector<Stretch> inside;
  int winding = 0;
  double start = 0;
  for (const auto& [x, direction] : Crossings(polygons, y)) {
    const int before = winding;
    winding += direction;
    if (before == 0 && winding != 0) start = x;
    if (before != 0 && winding == 0 && x > start) inside.emplace_back(start, x);
  }
  return inside;
}

std::vector<Stretch> Intersect(const std::vector<Stretch>& a, const std::vector<Stretch>& b) {
  std::vector<Stretch> both;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const double left = std::max(a[i].first, b[j].first);
    const double right = std::min(a[i].second, b[j].second);
    if (right > left) both.emplace_back(left, right);
    (a[i].second < b[j].second ? i : j)++;
  }
  return both;
}

std::vector<Stretch> Subtract(const std::vector<Stretch>& from, const std::vector<Stretch>& cut) {
  std::vector<Stretch> left;
  for (Stretch stretch : from) {
    for (const Stretch& hole : cut) {
      if (hole.second <= stretch.first || hole.first >= stretch.second) continue;
      if (hole.first > stretch.first) left.emplace_back(stretch.first, hole.first);
      stretch.first = hole.second;
      if (stretch.first >= stretch.second) break;
    }
    if (stretch.second > stretch.first) left.push_back(stretch);
  }
  return left;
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
  CurveFlattener flattener(tolerance);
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

std::vector<Stretch> BandStretches(const SubpathList& shape, const SubpathList& excluded,
                                   double top, double bottom) {
  std::vector<Stretch> stretches;
  for (int row = 0; row <= kBandRows; ++row) {
    const double y = top + (bottom - top) * row / kBandRows;
    std::vector<Stretch> inside = InsideAt(shape, y);
    if (!excluded.empty()) inside = Subtract(inside, InsideAt(excluded, y));
    stretches = row == 0 ? inside : Intersect(stretches, inside);
    if (stretches.empty()) break;
  }
  return stretches;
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
