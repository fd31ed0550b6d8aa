#include "full_svg/stroke_outline.h"

#include <algorithm>
#include <cmath>

#include "full_svg/area_operations.h"
#include "full_svg/stroke_runs.h"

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

PointD Plus(PointD p, PointD q) {
  return {p.x + q.x, p.y + q.y};
}
PointD Times(PointD p, double factor) {
  return {p.x * factor, p.y * factor};
}
PointD LeftNormal(PointD direction) {
  return {-direction.y, direction.x};
}
double Cross(PointD p, PointD q) {
  return p.x * q.y - p.y * q.x;
}
double Dot(PointD p, PointD q) {
  return p.x * q.x + p.y * q.y;
}
PointD Rotate(PointD p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

PointD UnitDirection(PointD from, PointD to) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  return {(to.x - from.x) / length, (to.y - from.y) / length};
}

// How many edges a full circle of the radius needs to stay within the tolerance: an edge
// spanning the angle a lies r (1 - cos(a / 2)) inside the circle at most.
int ArcEdgesPerTurn(double radius, double tolerance) {
  if (!(tolerance > 0)) return kMaxArcEdgesPerTurn;
  if (tolerance >= radius) return kMinArcEdgesPerTurn;
  const double edges = std::ceil(kPi / std::acos(1 - tolerance / radius));
  return static_cast<int>(
      std::clamp(edges, double{kMinArcEdgesPerTurn}, double{kMaxArcEdgesPerTurn}));
}

// The largest factor by which the map stretches a length (its largest singular value).
double LargestStretch(const Affine& map) {
  const double sum = map.a * map.a + map.b * map.b + map.c * map.c + map.d * map.d;
  const double determinant = map.a * map.d - map.b * map.c;
  const double root = std::sqrt(std::fmax(0.0, sum * sum - 4 * determinant * determinant));
  return std::sqrt((sum + root) / 2);
}

class PieceBuilder {
 public:
  PieceBuilder(const StrokeStyle& style, int arcEdgesPerTurn)
      : half_(style.width / 2),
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
    for (std::size_t i = 0; i < segments; ++i) AddSegment(points[i], points[(i + 1) % count]);
    for (std::size_t i = run.closed ? 0 : 1; i < (run.closed ? count : count - 1); ++i) {
      const PointD before = points[(i + count - 1) % count];
      const PointD after = points[(i + 1) % count];
      AddJoin(points[i], UnitDirection(before, points[i]), UnitDirection(points[i], after));
    }
    if (run.closed) return;
    AddCap(points[0], Times(run.startDirection, -1));
    AddCap(points[count - 1], run.endDirection);
  }

  std::vector<Piece>& Pieces() { return pieces_; }

 private:
  // The rectangle from one point to the other, reaching side to either side of them.
  void AddBand(PointD from, PointD to, PointD side) {
    const PointD other = Times(side, -1);
    pieces_.push_back({Plus(from, side), Plus(to, side), Plus(to, other), Plus(from, other)});
  }

  void AddSegment(PointD from, PointD to) {
    AddBand(from, to, Times(LeftNormal(UnitDirection(from, to)), half_));
  }

  // The join fills the notch the two segments' rectangles leave on the outer side of the
  // turn; the inner side is covered by the rectangles themselves.
  void AddJoin(PointD at, PointD in, PointD out) {
    const double cross = Cross(in, out);
    const double dot = Dot(in, out);
    // The outer side is right of a left turn; a reversal (cross 0) has both sides outer,
    // and its round join bulges forward, which the sign of the angle below chooses.
    const double side = cross > 0 ? -1 : 1;
    const double turn = cross > 0 ? std::atan2(cross, dot) : -std::atan2(std::fabs(cross), dot);
    if (turn == 0) return;
    const PointD first = Times(LeftNormal(in), side * half_);
    const PointD second = Times(LeftNormal(out), side * half_);
    switch (join_) {
      case LineJoin::kRound:
        AddFan(at, first, turn);
        return;
      case LineJoin::kMiter:
        // SVG's limit bounds the miter length over the stroke width, 1 / cos(turn / 2);
        // squared, 2 / (1 + dot), which needs no trigonometry.
        if (1 + dot > 0 && 2 / (1 + dot) <= miterLimit_ * miterLimit_) {
          const PointD tip = Times(Plus(first, second), 1 / (1 + dot));
          pieces_.push_back({at, Plus(at, first), Plus(at, tip), Plus(at, second)});
          return;
        }
        [[fallthrough]];
      case LineJoin::kBevel:
        pieces_.push_back({at, Plus(at, first), Plus(at, second)});
        return;
    }
  }

  // The cap beyond an end, outward pointing away from the run.
  void AddCap(PointD at, PointD outward) {
    const PointD side = Times(LeftNormal(outward), half_);
    const PointD ahead = Times(outward, half_);
    switch (cap_) {
      case LineCap::kButt:
        return;
      case LineCap::kRound:
        AddFan(at, side, -kPi);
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
  // clockwise when positive), its arc points on the circle.
  void AddFan(PointD at, PointD start, double angle) {
    const int edges =
        std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / (2 * kPi) * arcEdgesPerTurn_)));
    Piece fan;
    fan.reserve(static_cast<std::size_t>(edges) + 2);
    fan.push_back(at);
    for (int i = 0; i <= edges; ++i) fan.push_back(Plus(at, Rotate(start, angle * i / edges)));
    pieces_.push_back(std::move(fan));
  }

  double half_;
  LineJoin join_;
  LineCap cap_;
  double miterLimit_;
  int arcEdgesPerTurn_;
  std::vector<Piece> pieces_;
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

// How many pairs of pieces overlap, roughly: a piece reaches the pieces within a stroke
// width of it along the path, all of them when the stroke is wider than the path is long.
double OverlappingPairs(const SubpathList& subpaths, double width, std::size_t pieceCount) {
  double length = 0;
  for (const Subpath& subpath : subpaths) length += SubpathLength(subpath);
  const double pieces = static_cast<double>(pieceCount);
  const double spacing = length / pieces;
  const double neighbours = spacing > 0 ? std::min(pieces, 1 + width / spacing) : pieces;
  return pieces * neighbours;
}

StrokeRuns CollectRuns(const SubpathList& subpaths, const StrokeStyle& style, bool& drawnSolid) {
  StrokeRuns runs;
  const bool dashed = IsDashPattern(style.dashArray);
  drawnSolid = dashed && !(EstimateDashCount(subpaths, style.dashArray) <= kMaxDashes);
  for (const Subpath& subpath : subpaths) {
    if (dashed && !drawnSolid) {
      AppendDashRuns(subpath, style.dashArray, style.dashOffset, runs);
    } else {
      AppendSolidRun(subpath, runs);
    }
  }
  return runs;
}

// Maps the pieces into the root's fixed-point space, each turned counter-clockwise there so
// that the nonzero union adds them up (a mirroring map turns them all, rounding may turn a
// sliver); pieces that lose their area on the grid are dropped.
bool PiecesToRoot(const std::vector<Piece>& pieces, const Affine& toRoot, FixedOutline& fixed) {
  fixed.reserve(pieces.size());
  for (const Piece& piece : pieces) {
    FixedContour contour;
    contour.reserve(piece.size());
    for (const PointD& point : piece) {
      const PointD mapped = toRoot.Apply(point);
      if (!HasFixedForm(mapped)) return false;
      contour.push_back(ToFixed(mapped));
    }
    const double area = ClipperLib::Area(contour);
    if (area == 0) continue;
    if (area < 0) std::reverse(contour.begin(), contour.end());
    fixed.push_back(std::move(contour));
  }
  return true;
}

// Unites the pieces a few neighbours at a time, then the partial areas pairwise, in path
// order. Pieces along a path overlap their neighbours; when the stroke is wide for its path
// they overlap nearly all others, and one union of all of them would compute the crossings
// of every pair of buried edges. Partial areas keep only their outer edges, so each merge
// costs what the two partial outlines are, which is what the finished stroke is at most.
bool UnitePieces(const FixedOutline& pieces, FixedOutline& area) {
  constexpr std::size_t kPiecesPerLeaf = 8;
  std::vector<FixedOutline> partial;
  partial.reserve(pieces.size() / kPiecesPerLeaf + 1);
  for (std::size_t first = 0; first < pieces.size(); first += kPiecesPerLeaf) {
    const std::size_t last = std::min(pieces.size(), first + kPiecesPerLeaf);
    const FixedOutline leaf(pieces.begin() + static_cast<std::ptrdiff_t>(first),
                            pieces.begin() + static_cast<std::ptrdiff_t>(last));
    partial.emplace_back();
    if (!NormaliseArea(leaf, FillRule::kNonZero, partial.back())) return false;
  }
  while (partial.size() > 1) {
    std::vector<FixedOutline> merged((partial.size() + 1) / 2);
    for (std::size_t i = 0; i + 1 < partial.size(); i += 2) {
      if (!UniteAreas(partial[i], partial[i + 1], merged[i / 2])) return false;
    }
    if (partial.size() % 2 == 1) merged.back() = std::move(partial.back());
    partial = std::move(merged);
  }
  area.clear();
  if (!partial.empty()) area = std::move(partial[0]);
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
  PieceBuilder builder(style, arcEdges);
  for (const StrokeRun& run : runs) builder.AddRun(run);
  if (OverlappingPairs(subpaths, style.width, builder.Pieces().size()) > kMaxOverlappingPairs) {
    return StrokeResult::kTooWide;
  }

  FixedOutline pieces;
  if (!PiecesToRoot(builder.Pieces(), toRoot, pieces)) return StrokeResult::kOutOfRange;
  builder.Pieces().clear();
  if (!UnitePieces(pieces, area)) {
    area.clear();
    return StrokeResult::kFailed;
  }
  return drawnSolid ? StrokeResult::kDashesDrawnSolid : StrokeResult::kPainted;
}

}  // namespace korvane
