#include "full_svg/stroke_outline.h"

#include <algorithm>
#include <cmath>

#include "full_svg/area_operations.h"
#include "full_svg/plane_points.h"
#include "full_svg/stroke_runs.h"
#include "full_svg/stroke_union.h"

namespace korvane {

namespace {

// The stroke is built as the union of simple pieces (a rectangle per segment, a wedge per
// join, a cap per end), each exactly as SVG defines it, in the element's user units where
// the stroke is defined, then mapped to the root. Clipper's offsetter, which builds the
// stroke in one pass, knows no bevel join, bevels too-long miters by squaring them off
// instead, takes no miter limit below 2 and caps a lone point by its join, not its cap.

constexpr double kPi = 3.14159265358979323846;
// Bounds on the edges of a full turn of a round join, cap or dot: at least enough to look
// round, at most what a stroke far wider than the tolerance would ask (beyond that the arcs
// stay within a ten-thousandth of the radius rather than the tolerance).
constexpr int kMinArcEdgesPerTurn = 8;
constexpr int kMaxArcEdgesPerTurn = 1024;
// Round joins and caps of one stroke share this many arc points; a stroke that would need
// more gets coarser arcs, so that a long zigzag with a wide stroke stays affordable.
constexpr double kMaxArcPoints = 4e6;
// A stroke far wider than its path's detail has pieces that nearly all overlap, whose union
// costs time with the square of their number; beyond this many overlapping pairs it is
// refused (a few seconds' work at most).
constexpr double kMaxOverlappingPairs = 1e8;

using Piece = std::vector<PointD>;

// How many edges a full circle of the radius needs to stay within the tolerance: an edge
// spanning the angle a lies r (1 - cos(a / 2)) inside the circle at most.
int ArcEdgesPerTurn(double radius, double tolerance) {
  if (!(tolerance > 0)) return kMaxArcEdgesPerTurn;
  if (tolerance >= radius) return kMinArcEdgesPerTurn;
  const double edges = std::ceil(kPi / std::acos(1 - tolerance / radius));
  return static_cast<int>(
      std::clamp(edges, double{kMinArcEdgesPerTurn}, double{kMaxArcEdgesPerTurn}));
}

class PieceBuilder {
 public:
  PieceBuilder(const StrokeStyle& style, int arcEdgesPerTurn, double tolerance)
      : half_(style.width / 2),
        tolerance_(tolerance),
        join_(style.join),
        cap_(style.cap),
        miterLimit_(style.miterLimit),
        arcEdgesPerTurn_(arcEdgesPerTurn) {}

  void AddRun(const StrokeRun& run) {
    const std::vector<PointD>& points = run.points;
    if (points.size() == 1) {
      AddDot(points[0], run.startDirection);
      return;
    }
    const std::size_t count = points.size();
    const std::size_t segments = run.closed ? count : count - 1;
    std::vector<PointD> directions(segments);
    std::vector<double> lengths(segments);
    for (std::size_t i = 0; i < segments; ++i) {
      const PointD from = points[i], to = points[(i + 1) % count];
      directions[i] = UnitDirection(from, to);
      lengths[i] = std::hypot(to.x - from.x, to.y - from.y);
    }
    // Vertex i joins segment i - 1 to segment i. Smooth ones lie inside a band; the others
    // end the bands on either side and get a join of their own.
    std::vector<bool> smooth(count, false);
    for (std::size_t i = run.closed ? 0 : 1; i < (run.closed ? count : count - 1); ++i) {
      const std::size_t before = (i + segments - 1) % segments;
      smooth[i] =
          IsSmooth(directions[before], directions[i], std::min(lengths[before], lengths[i]));
    }
    // A closed run all smooth is still cut once, so that every band has two ends.
    if (run.closed && std::all_of(smooth.begin(), smooth.end(), [](bool s) { return s; })) {
      smooth[0] = false;
    }
    std::size_t start = 0;
    if (run.closed) {
      while (smooth[start]) ++start;
    }
    // Walks the segments from the start, a band ending wherever a vertex is not smooth.
    std::size_t bandStep = 0;
    for (std::size_t step = 1; step <= segments; ++step) {
      const std::size_t vertex = (start + step) % count;
      if (step < segments && smooth[vertex]) continue;
      AddBandAlong(points, directions, (start + bandStep) % count, step - bandStep);
      if (run.closed || step < segments) {
        const PointD in = directions[(vertex + segments - 1) % segments];
        const PointD out = directions[vertex % segments];
        AddJoin(points[vertex], in, out, TangentOr(run.tangentsIn, vertex, in),
                TangentOr(run.tangentsOut, vertex, out));
      }
      bandStep = step;
    }
    if (run.closed) return;
    AddCap(points[0], Times(run.startDirection, -1));
    AddCap(points[count - 1], run.endDirection);
  }

  void AddRuns(const StrokeRuns& runs) {
    for (const StrokeRun& run : runs) {
      AddRun(run);
      runEnds_.push_back(pieces_.size());
    }
  }

  const std::vector<Piece>& Pieces() const { return pieces_; }
  // Where each run's pieces end in Pieces().
  const std::vector<std::size_t>& RunEnds() const { return runEnds_; }

 private:
  // The rectangle from one point to the other, reaching side to either side of them.
  void AddBand(PointD from, PointD to, PointD side) {
    const PointD other = Times(side, -1);
    pieces_.push_back({Plus(from, side), Plus(to, side), Plus(to, other), Plus(from, other)});
  }

  // Whether the join between the directions may be drawn as part of one band: the band's
  // corner on the outer side is the miter, which must lie within the tolerance of the join
  // asked for, and its corner on the inner side must not pass either segment's middle, where
  // the band would fold over itself.
  bool IsSmooth(PointD in, PointD out, double shorter) const {
    const double dot = Dot(in, out);
    if (dot <= 0) return false;
    const double halfTurnCos = std::sqrt((1 + dot) / 2);
    const double halfTurnTan = std::fabs(Cross(in, out)) / (1 + dot);
    if (half_ * halfTurnTan > shorter / 2) return false;
    const double miter = half_ / halfTurnCos;
    switch (join_) {
      case LineJoin::kRound:
        return miter - half_ <= tolerance_;
      case LineJoin::kMiter:
        if (1 / halfTurnCos <= miterLimit_) return true;
        [[fallthrough]];
      case LineJoin::kBevel:
        return miter - half_ * halfTurnCos <= tolerance_;
    }
    return false;
  }

  // The band along the segments from the first (the one starting at that vertex) on, as one
  // polygon: square to the path at its ends, through the miters of its smooth vertices in
  // between. Neighbouring segments' rectangles would overlap nearly along their ends, where
  // rounding leaves slivers, and pile up edges across the path that the union must sweep.
  void AddBandAlong(const std::vector<PointD>& points, const std::vector<PointD>& directions,
                    std::size_t first, std::size_t segmentCount) {
    const std::size_t count = points.size();
    const std::size_t segments = directions.size();
    std::vector<PointD> offsets;  // from each vertex of the band to its left edge
    offsets.reserve(segmentCount + 1);
    offsets.push_back(Times(LeftNormal(directions[first % segments]), half_));
    for (std::size_t k = 1; k < segmentCount; ++k) {
      const PointD in = directions[(first + k - 1) % segments];
      const PointD out = directions[(first + k) % segments];
      offsets.push_back(Times(Plus(LeftNormal(in), LeftNormal(out)), half_ / (1 + Dot(in, out))));
    }
    offsets.push_back(Times(LeftNormal(directions[(first + segmentCount - 1) % segments]), half_));
    Piece band;
    band.reserve(2 * offsets.size());
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      band.push_back(Plus(points[(first + k) % count], offsets[k]));
    }
    for (std::size_t k = offsets.size(); k-- > 0;) {
      band.push_back(Plus(points[(first + k) % count], Times(offsets[k], -1)));
    }
    pieces_.push_back(std::move(band));
  }

  // The unit tangent a curve gives the point, or the edge's direction where none does.
  static PointD TangentOr(const std::vector<PointD>& tangents, std::size_t point, PointD edge) {
    if (tangents.empty()) return edge;
    const PointD tangent = tangents[point];
    const double length = std::hypot(tangent.x, tangent.y);
    if (!(length > 0) || !std::isfinite(length)) return edge;
    return Times(tangent, 1 / length);
  }

  // The join fills the notch the two segments' rectangles leave on the outer side of the
  // turn; the inner side is covered by the rectangles themselves. Where curves meet, the
  // miter and its limit follow the curves' tangents (tangentIn, tangentOut), as renderers
  // have them: the last edges standing for a curve turn more sharply than it does.
  void AddJoin(PointD at, PointD in, PointD out, PointD tangentIn, PointD tangentOut) {
    const double cross = Cross(in, out);
    const double dot = Dot(in, out);
    // The outer side is right of a left turn; a reversal (cross 0) has both sides outer,
    // and its round join bulges forward, which the sign of the angle below chooses.
    const double side = cross > 0 ? -1 : 1;
    const double turn = cross > 0 ? std::atan2(cross, dot) : -std::atan2(std::fabs(cross), dot);
    if (turn == 0) return;
    const PointD first = Times(LeftNormal(in), side * half_);
    const PointD second = Times(LeftNormal(out), side * half_);
    // The bevel triangle first, the miter's tip beyond it apart: rounded to the grid, a
    // nearly straight miter's tip may fall inside the bevel, and a quadrilateral through it
    // would then leave a sliver of the notch uncovered.
    switch (join_) {
      case LineJoin::kRound:
        AddFan(at, first, turn, second);
        return;
      case LineJoin::kMiter:
      case LineJoin::kBevel:
        pieces_.push_back({at, Plus(at, first), Plus(at, second)});
        if (join_ == LineJoin::kMiter) AddMiter(at, first, second, side, tangentIn, tangentOut);
        return;
    }
  }

  // The miter beyond the bevel between the edges' offsets first and second, its tip where the
  // tangents' offsets meet. SVG's limit bounds the miter length over the stroke width,
  // 1 / cos(turn / 2); squared, 2 / (1 + dot), which needs no trigonometry. Tangents that turn
  // the other way than the edges have no miter on this side.
  void AddMiter(PointD at, PointD first, PointD second, double side, PointD tangentIn,
                PointD tangentOut) {
    const double dot = Dot(tangentIn, tangentOut);
    const double cross = Cross(tangentIn, tangentOut);
    if (!(1 + dot > 0) || 2 / (1 + dot) > miterLimit_ * miterLimit_) return;
    if (cross == 0 || (cross > 0) != (side < 0)) return;
    const PointD tangentFirst = Times(LeftNormal(tangentIn), side * half_);
    const PointD tangentSecond = Times(LeftNormal(tangentOut), side * half_);
    const PointD tip = Times(Plus(tangentFirst, tangentSecond), 1 / (1 + dot));
    Piece miter{Plus(at, first)};
    if (!SameDirection(first, tangentFirst)) miter.push_back(Plus(at, tangentFirst));
    miter.push_back(Plus(at, tip));
    if (!SameDirection(second, tangentSecond)) miter.push_back(Plus(at, tangentSecond));
    miter.push_back(Plus(at, second));
    pieces_.push_back(std::move(miter));
  }

  static bool SameDirection(PointD a, PointD b) { return a.x == b.x && a.y == b.y; }

  // The cap beyond an end, outward pointing away from the run.
  void AddCap(PointD at, PointD outward) {
    const PointD side = Times(LeftNormal(outward), half_);
    const PointD ahead = Times(outward, half_);
    switch (cap_) {
      case LineCap::kButt:
        return;
      case LineCap::kRound:
        AddFan(at, side, -kPi, Times(side, -1));
        return;
      case LineCap::kSquare:
        AddBand(at, Plus(at, ahead), side);
        return;
    }
  }

  // A zero-length sub-path or dash: both its caps at one point, back to back, so a disc or
  // a square whose sides follow the direction.
  void AddDot(PointD at, PointD direction) {
    AddCap(at, Times(direction, -1));
    AddCap(at, direction);
  }

  // The wedge from at + start turning through the angle, half a turn at most (counter-
  // clockwise when positive) to at + end, its arc points on the circle. Both ends are given
  // exactly, since they are the neighbouring pieces' corners.
  void AddFan(PointD at, PointD start, double angle, PointD end) {
    const int edges =
        std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / (2 * kPi) * arcEdgesPerTurn_)));
    Piece fan;
    fan.reserve(static_cast<std::size_t>(edges) + 2);
    fan.push_back(at);
    fan.push_back(Plus(at, start));
    for (int i = 1; i < edges; ++i) fan.push_back(Plus(at, Rotate(start, angle * i / edges)));
    fan.push_back(Plus(at, end));
    pieces_.push_back(std::move(fan));
  }

  double half_;
  double tolerance_;  // in user units
  LineJoin join_;
  LineCap cap_;
  double miterLimit_;
  int arcEdgesPerTurn_;
  std::vector<Piece> pieces_;
  std::vector<std::size_t> runEnds_;
};

bool UsesArcs(const StrokeStyle& style) {
  return style.join == LineJoin::kRound || style.cap == LineCap::kRound;
}

// The arc edges of a full turn that keep the stroke's arc points within kMaxArcPoints: a
// join turns through half a circle at most, an end's cap is half a circle, a dot a whole one.
int AffordableArcEdges(const StrokeRuns& runs, int edgesPerTurn) {
  double halfTurns = 0;
  for (const StrokeRun& run : runs) halfTurns += static_cast<double>(run.points.size()) + 2;
  if (halfTurns * (edgesPerTurn / 2.0 + 1) <= kMaxArcPoints) return edgesPerTurn;
  return static_cast<int>(
      std::max(double{kMinArcEdgesPerTurn}, 2 * (kMaxArcPoints / halfTurns - 1)));
}

// How many pieces each piece overlaps, roughly: those within a stroke width of it along the
// path, all of them when the stroke is wider than the path is long.
double NeighbourCount(const SubpathList& subpaths, double width, std::size_t pieceCount) {
  double length = 0;
  for (const Subpath& subpath : subpaths) length += SubpathLength(subpath);
  const double pieces = static_cast<double>(pieceCount);
  const double spacing = length / pieces;
  return spacing > 0 ? std::min(pieces, 1 + width / spacing) : pieces;
}

StrokeRuns CollectRuns(const SubpathList& subpaths, const StrokeStyle& style, bool& drawnSolid) {
  StrokeRuns runs;
  // SVG repeats an odd list to an even one; the dasher takes even entries for dashes.
  std::vector<double> pattern = style.dashArray;
  if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
  const bool dashed = IsDashPattern(pattern);
  drawnSolid = dashed && !(EstimateDashCount(subpaths, pattern) <= kMaxDashes);
  for (const Subpath& subpath : subpaths) {
    if (dashed && !drawnSolid) {
      AppendDashRuns(subpath, pattern, style.dashOffset, runs);
    } else {
      AppendSolidRun(subpath, runs);
    }
  }
  return runs;
}

// Maps the pieces into the root's fixed-point space, each turned counter-clockwise there so
// that the nonzero union adds them up (a mirroring map turns them all, rounding may turn a
// sliver); pieces that lose their area on the grid are dropped, and the run ends follow.
bool PiecesToRoot(const PieceBuilder& builder, const Affine& toRoot, FixedOutline& fixed,
                  std::vector<std::size_t>& runEnds) {
  const std::vector<Piece>& pieces = builder.Pieces();
  fixed.reserve(pieces.size());
  std::size_t piece = 0;
  for (std::size_t runEnd : builder.RunEnds()) {
    for (; piece < runEnd; ++piece) {
      FixedContour contour;
      contour.reserve(pieces[piece].size());
      for (const PointD& point : pieces[piece]) {
        const PointD mapped = toRoot.Apply(point);
        if (!HasFixedForm(mapped)) return false;
        contour.push_back(ToFixed(mapped));
      }
      const double area = ClipperLib::Area(contour);
      if (area == 0) continue;
      if (area < 0) std::reverse(contour.begin(), contour.end());
      fixed.push_back(std::move(contour));
    }
    runEnds.push_back(fixed.size());
  }
  return true;
}

}  // namespace

StrokeResult OutlineStroke(const SubpathList& subpaths, const StrokeStyle& style,
                           const Affine& toRoot, double tolerance, FixedOutline& area) {
  area.clear();
  const double stretch = LargestStretch(toRoot);
  if (!std::isfinite(style.width) || !std::isfinite(stretch)) return StrokeResult::kOutOfRange;
  if (!(style.width > 0) || stretch == 0) return StrokeResult::kPainted;

  bool drawnSolid = false;
  const StrokeRuns runs = CollectRuns(subpaths, style, drawnSolid);
  int arcEdges = ArcEdgesPerTurn(style.width / 2, tolerance / stretch);
  if (UsesArcs(style)) arcEdges = AffordableArcEdges(runs, arcEdges);
  PieceBuilder builder(style, arcEdges, tolerance / stretch);
  builder.AddRuns(runs);
  const double neighbours = NeighbourCount(subpaths, style.width, builder.Pieces().size());
  if (static_cast<double>(builder.Pieces().size()) * neighbours > kMaxOverlappingPairs) {
    return StrokeResult::kTooWide;
  }

  FixedOutline pieces;
  std::vector<std::size_t> runEnds;
  if (!PiecesToRoot(builder, toRoot, pieces, runEnds)) return StrokeResult::kOutOfRange;
  if (!UniteStrokePieces(pieces, runEnds, area)) {
    return StrokeResult::kFailed;
  }
  return drawnSolid ? StrokeResult::kDashesDrawnSolid : StrokeResult::kPainted;
}

}  // namespace korvane
