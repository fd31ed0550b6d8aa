// The path of a textPath: distances along it, and the frame its stretched glyphs bend in.
#include <algorithm>
#include <cmath>

#include "full_svg/text_layout.h"

namespace korvane {

namespace {

// A normal mitred longer than this many times its length (a turn sharper than about 150
// degrees) is cut back to it, so that a glyph across a spike does not shoot off the page.
constexpr double kLongestMiter = 4;

PointD NormalOf(PointD from, PointD to) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  return {-(to.y - from.y) / length, (to.x - from.x) / length};
}

// The offset direction at a corner, scaled so that offset lines of both edges meet on it.
PointD Miter(PointD before, PointD after) {
  const PointD sum{before.x + after.x, before.y + after.y};
  const double sumLength = std::hypot(sum.x, sum.y);
  if (sumLength < 1e-12) return before;
  const double factor = std::min(2 / (sumLength * sumLength), kLongestMiter / sumLength);
  return {sum.x * factor, sum.y * factor};
}

bool SamePoint(PointD a, PointD b) {
  return a.x == b.x && a.y == b.y;
}

}  // namespace

void TextPathShape::MoveTo(PointD point) {
  current_ = point;
  subpathStart_ = edges_.size();
}

void TextPathShape::LineTo(PointD point) {
  const double length = std::hypot(point.x - current_.x, point.y - current_.y);
  if (length > 0) {
    const PointD normal = NormalOf(current_, point);
    Edge edge{current_, point, length_, normal, normal};
    if (edges_.size() > subpathStart_) {
      Edge& before = edges_.back();
      before.endNormal = edge.startNormal = Miter(NormalOf(before.from, before.to), normal);
    }
    edges_.push_back(edge);
    length_ += length;
    // A sub-path that comes back to its start bends its glyphs smoothly across the seam.
    Edge& first = edges_[subpathStart_];
    if (edges_.size() - subpathStart_ > 2 && SamePoint(point, first.from))
      first.startNormal = edges_.back().endNormal = Miter(normal, NormalOf(first.from, first.to));
  }
  current_ = point;
}

bool TextPathShape::PointAt(double distance, PointD& point, double& angle) const {
  if (edges_.empty() || !(distance >= 0) || distance > length_) return false;
  const Edge& edge = edges_[EdgeAt(distance)];
  const double length = std::hypot(edge.to.x - edge.from.x, edge.to.y - edge.from.y);
  const double t = std::min(1.0, (distance - edge.start) / length);
  point = {edge.from.x + t * (edge.to.x - edge.from.x),
           edge.from.y + t * (edge.to.y - edge.from.y)};
  angle = std::atan2(edge.to.y - edge.from.y, edge.to.x - edge.from.x);
  return true;
}

// The edge a distance falls on: the first one before the path's start, the last one past its
// end.
std::size_t TextPathShape::EdgeAt(double distance) const {
  const auto edge = std::upper_bound(edges_.begin(), edges_.end(), distance,
                                     [](double d, const Edge& e) { return d < e.start; });
  return edge == edges_.begin() ? 0 : static_cast<std::size_t>(edge - edges_.begin()) - 1;
}

PointD TextPathShape::Bend(PointD alongAndOff) const {
  if (edges_.empty()) return alongAndOff;
  const Edge& edge = edges_[EdgeAt(alongAndOff.x)];
  const double length = std::hypot(edge.to.x - edge.from.x, edge.to.y - edge.from.y);
  const double u = (alongAndOff.x - edge.start) / length;
  const double w = std::clamp(u, 0.0, 1.0);
  const PointD normal{edge.startNormal.x + w * (edge.endNormal.x - edge.startNormal.x),
                      edge.startNormal.y + w * (edge.endNormal.y - edge.startNormal.y)};
  return {edge.from.x + u * (edge.to.x - edge.from.x) + alongAndOff.y * normal.x,
          edge.from.y + u * (edge.to.y - edge.from.y) + alongAndOff.y * normal.y};
}

// One edge of an outline in the path's frame, bent: split where it crosses from one path edge
// to the next, and within an edge into as many pieces as keep the curve its normal's turn
// gives it within the tolerance. Appends the bent points after `from`, up to `to`.
void TextPathShape::BendPiece(PointD from, PointD to, double tolerance, Subpath& bent) const {
  std::vector<double> cuts{0, 1};
  const double low = std::min(from.x, to.x), high = std::max(from.x, to.x);
  for (std::size_t e = EdgeAt(low) + 1; e < edges_.size() && edges_[e].start < high; ++e)
    cuts.push_back((edges_[e].start - from.x) / (to.x - from.x));
  std::sort(cuts.begin(), cuts.end());
  const auto at = [&](double t) {
    return PointD{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
  };
  for (std::size_t c = 1; c < cuts.size(); ++c) {
    const PointD a = at(cuts[c - 1]), b = at(cuts[c]);
    // On one edge the bend is bilinear: a straight piece becomes a parabola whose second
    // derivative is 2 du dt (the change of the normal), its chord off by an eighth of that.
    const Edge& edge = edges_[EdgeAt((a.x + b.x) / 2)];
    const double length = std::hypot(edge.to.x - edge.from.x, edge.to.y - edge.from.y);
    const double turn =
        std::hypot(edge.endNormal.x - edge.startNormal.x, edge.endNormal.y - edge.startNormal.y);
    const double curving = 2 * std::abs((b.x - a.x) / length * (b.y - a.y)) * turn;
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(curving / (8 * tolerance)))), 1, 64);
    for (int k = 1; k <= pieces; ++k) {
      const double t = double(k) / pieces;
      bent.points.push_back(Bend({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}));
    }
  }
}

Subpath TextPathShape::BendOutline(const Subpath& outline, const Affine& toPath,
                                   double tolerance) const {
  Subpath bent;
  bent.closed = outline.closed;
  if (outline.points.empty()) return bent;
  PointD previous = toPath.Apply(outline.points.front());
  bent.points.push_back(Bend(previous));
  const std::size_t count = outline.points.size();
  for (std::size_t i = 1; i <= count; ++i) {
    if (i == count && !outline.closed) break;
    const PointD next = toPath.Apply(outline.points[i % count]);
    BendPiece(previous, next, tolerance, bent);
    previous = next;
  }
  // The closing edge came back onto the first point.
  if (outline.closed && bent.points.size() > 1) bent.points.pop_back();
  return bent;
}

}  // namespace korvane
