#include "geometry/outline_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

namespace korvane {

namespace {

// Products of a coordinate and a coordinate difference need 126 bits.
using Wide = __int128;

// The cut along the shape's main direction is given by a normal of about this length, so
// that it follows that direction to a millionth of a radian.
constexpr double kNormalLength = 1 << 20;

// A cut is taken only when its larger side keeps at most this fraction of the points, so
// every chain of cuts ends after a few dozen levels.
constexpr std::size_t kShrinkNumerator = 7, kShrinkDenominator = 8;

// The points p with Along(p) <= offset lie on the low side of the cut, the others on the
// high side. The normal is (1, 0) or (0, 1) for cuts along the grid's lines.
struct CutLine {
  std::int64_t normalX = 1, normalY = 0;
  Wide offset = 0;
  // Crossing points go to grid points of the line itself, which a normal of small coprime
  // parts has every few units; otherwise each coordinate is rounded on its own.
  bool onGridPoints = false;

  Wide Along(const FixedPoint& p) const {
    return static_cast<Wide>(normalX) * p.X + static_cast<Wide>(normalY) * p.Y;
  }
  // Where a point lies along the line, to order the points where edges cross it.
  Wide Tangent(const FixedPoint& p) const {
    return static_cast<Wide>(normalX) * p.Y - static_cast<Wide>(normalY) * p.X;
  }
  bool High(const FixedPoint& p) const { return Along(p) > offset; }
};

struct CutPlan {
  CutLine line;
  // Points on the larger side plus the points the cut adds to each side.
  std::size_t cost = std::numeric_limits<std::size_t>::max();
  std::size_t crossings = 0;
};

std::size_t VertexCount(const FixedOutline& outline) {
  std::size_t count = 0;
  for (const FixedContour& contour : outline) count += contour.size();
  return count;
}

bool SmallEnough(std::size_t vertices, std::size_t contours) {
  return vertices <= kMaxPieceVertices && contours <= kMaxPieceContours;
}

// Rounds to the nearest integer, halves away from zero; the denominator is positive.
Wide RoundedQuotient(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  const Wide remainder = numerator % denominator;
  if (2 * (remainder < 0 ? -remainder : remainder) >= denominator)
    quotient += numerator < 0 ? -1 : 1;
  return quotient;
}

// Integers u, v with a u + b v = 1, for coprime a and b.
void BezoutPair(std::int64_t a, std::int64_t b, std::int64_t& u, std::int64_t& v) {
  std::int64_t oldR = a, r = b, oldU = 1, nextU = 0, oldV = 0, nextV = 1;
  while (r != 0) {
    const std::int64_t q = oldR / r;
    std::tie(oldR, r) = std::make_pair(r, oldR - q * r);
    std::tie(oldU, nextU) = std::make_pair(nextU, oldU - q * nextU);
    std::tie(oldV, nextV) = std::make_pair(nextV, oldV - q * nextV);
  }
  u = oldR < 0 ? -oldU : oldU;
  v = oldR < 0 ? -oldV : oldV;
}

// The grid point of the line nearest to where the edge from low to high meets it. The line's
// grid points are (x0 + s b, y0 - s a) for any integer s, from one of them: steps of
// |(a, b)| units along it.
FixedPoint GridPointOnLine(const CutLine& line, const FixedPoint& low, const FixedPoint& high) {
  const std::int64_t a = line.normalX, b = line.normalY;
  const Wide lowAlong = line.Along(low);
  const Wide rise = line.offset - lowAlong, run = line.Along(high) - lowAlong;
  std::int64_t u = 0, v = 0;
  BezoutPair(a, b, u, v);
  // From low, (u r, v r) reaches the line; the exact crossing is at t = r / run of the edge.
  const long double t = static_cast<long double>(rise) / static_cast<long double>(run);
  const long double towardX = t * static_cast<long double>(high.X - low.X) -
                              static_cast<long double>(u) * static_cast<long double>(rise);
  const long double towardY = t * static_cast<long double>(high.Y - low.Y) -
                              static_cast<long double>(v) * static_cast<long double>(rise);
  const Wide step =
      std::llround((static_cast<long double>(b) * towardX - static_cast<long double>(a) * towardY) /
                   static_cast<long double>(a * a + b * b));
  const Wide x = low.X + u * rise + step * b, y = low.Y + v * rise - step * a;
  return FixedPoint(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
}

// Where the edge from low (on the low side) to high meets the line, rounded to the grid.
// Computed from the two ends in that order, so the edge gives the same point whichever way
// its contour runs, and on the grid's lines exactly on the line.
FixedPoint CrossingPoint(const CutLine& line, const FixedPoint& low, const FixedPoint& high) {
  const Wide lowAlong = line.Along(low), highAlong = line.Along(high);
  if (lowAlong == line.offset) return low;
  if (line.normalY == 0) {
    const Wide y =
        low.Y + RoundedQuotient((line.offset - low.X) * (high.Y - low.Y), high.X - low.X);
    return FixedPoint(static_cast<ClipperLib::cInt>(line.offset), static_cast<ClipperLib::cInt>(y));
  }
  if (line.normalX == 0) {
    const Wide x =
        low.X + RoundedQuotient((line.offset - low.Y) * (high.X - low.X), high.Y - low.Y);
    return FixedPoint(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(line.offset));
  }
  if (line.onGridPoints) return GridPointOnLine(line, low, high);
  const long double t = static_cast<long double>(line.offset - lowAlong) /
                        static_cast<long double>(highAlong - lowAlong);
  const auto between = [t](ClipperLib::cInt from, ClipperLib::cInt to) {
    const auto step = static_cast<ClipperLib::cInt>(
        std::llround(t * static_cast<long double>(static_cast<Wide>(to) - from)));
    return std::clamp<ClipperLib::cInt>(from + step, std::min(from, to), std::max(from, to));
  };
  return FixedPoint(between(low.X, high.X), between(low.Y, high.Y));
}

// A cut along the main direction passes between the edges rather than through all of them.
// False when that is a direction of the grid, which is tried anyway.
bool MainDirectionNormal(const FixedOutline& piece, std::int64_t& normalX, std::int64_t& normalY) {
  EdgeMoments moments;
  moments.Add(piece);
  const double angle = moments.MainDirection();
  normalX = std::llround(-std::sin(angle) * kNormalLength);
  normalY = std::llround(std::cos(angle) * kNormalLength);
  return normalX != 0 && normalY != 0;
}

// The cut with the given normal through the middle of the points, with its cost.
CutPlan PlanCut(const FixedOutline& piece, std::size_t vertices, std::int64_t normalX,
                std::int64_t normalY, std::vector<Wide>& along) {
  CutPlan plan;
  plan.line.normalX = normalX;
  plan.line.normalY = normalY;
  along.clear();
  for (const FixedContour& contour : piece)
    for (const FixedPoint& point : contour) along.push_back(plan.line.Along(point));
  const auto middle = along.begin() + static_cast<std::ptrdiff_t>(along.size() / 2);
  std::nth_element(along.begin(), middle, along.end());
  const Wide median = *middle;
  std::size_t below = 0, at = 0;
  for (Wide value : along) {
    below += value < median;
    at += value == median;
  }
  // Points at the median go to whichever side leaves the two closer in size.
  const auto imbalance = [vertices](std::size_t low) {
    return 2 * low > vertices ? 2 * low - vertices : vertices - 2 * low;
  };
  const bool medianLow = imbalance(below + at) <= imbalance(below);
  plan.line.offset = medianLow ? median : median - 1;
  const std::size_t low = medianLow ? below + at : below;
  if (low == 0 || low == vertices) return plan;
  for (const FixedContour& contour : piece)
    for (std::size_t k = 0; k < contour.size(); ++k)
      plan.crossings +=
          plan.line.High(contour[k]) != plan.line.High(contour[(k + 1) % contour.size()]);
  plan.cost = std::max(low, vertices - low) + plan.crossings;
  return plan;
}

// The cheapest of the cuts along the grid's two directions and along the shape's own.
CutPlan ChooseCut(const FixedOutline& piece, std::size_t vertices, std::vector<Wide>& along) {
  CutPlan best = PlanCut(piece, vertices, 1, 0, along);
  const auto consider = [&](const CutPlan& plan) {
    if (plan.cost < best.cost) best = plan;
  };
  consider(PlanCut(piece, vertices, 0, 1, along));
  std::int64_t normalX = 0, normalY = 0;
  if (MainDirectionNormal(piece, normalX, normalY))
    consider(PlanCut(piece, vertices, normalX, normalY, along));
  return best;
}

void AppendPoint(FixedContour& contour, const FixedPoint& point) {
  if (contour.empty() || !(contour.back() == point)) contour.push_back(point);
}

// Splits one piece along a line. Every contour that the line crosses falls into chains, each
// on one side, running from one crossing point to the next. On each side, the chains are
// joined into closed contours by segments along the line between neighbouring crossing
// points, the first with the second, the third with the fourth, and so on: between those
// two, and only there, the outline is inside just off the line. Both sides use the same
// segments, so each one bounds the two pieces alike and the pieces neither overlap nor
// leave a gap, and on either side a point's parity, which no segment on the line changes,
// is the one it had in the outline.
//
// Keeping windings, every chain is walked the way its contour ran, so a segment must lead
// from the crossing where one chain leaves the side to one where another enters it. Segments
// on the line add nothing to the winding of a point off it, whichever crossings they join,
// so every point keeps its winding number; neighbouring crossings of the two kinds are
// joined, which for a simple outline are the same pairs as above.
class PieceSplitter {
 public:
  PieceSplitter(const CutLine& line, bool keepWindings)
      : line_(line), keepWindings_(keepWindings) {}

  void Split(const FixedOutline& piece, FixedOutline& low, FixedOutline& high) {
    FixedOutline* sides[2] = {&low, &high};
    for (const FixedContour& contour : piece) SplitContour(contour, sides);
    const std::vector<std::size_t> partner = PairCrossings();
    for (int side = 0; side < 2; ++side) JoinChains(chains_[side], partner, *sides[side]);
  }

 private:
  struct Chain {
    FixedContour points;
    std::size_t first = 0, last = 0;  // the crossings it runs between
  };
  struct Crossing {
    FixedPoint point;
    Wide position = 0;
    bool intoLow = false;  // the contour goes from the high side to the low side here
  };

  std::size_t AddCrossing(const FixedPoint& from, const FixedPoint& to, bool fromHigh) {
    const FixedPoint point =
        fromHigh ? CrossingPoint(line_, to, from) : CrossingPoint(line_, from, to);
    crossings_.push_back(Crossing{point, line_.Tangent(point), fromHigh});
    return crossings_.size() - 1;
  }

  std::size_t StartChain(int side, std::size_t crossing) {
    Chain& chain = chains_[side].emplace_back();
    chain.first = crossing;
    chain.points.push_back(crossings_[crossing].point);
    return chains_[side].size() - 1;
  }

  void SplitContour(const FixedContour& contour, FixedOutline* sides[2]) {
    const std::size_t count = contour.size();
    if (count == 0) return;
    high_.resize(count);
    for (std::size_t k = 0; k < count; ++k) high_[k] = line_.High(contour[k]);
    std::size_t start = 0;
    while (start < count && high_[start] == high_[(start + count - 1) % count]) ++start;
    if (start == count) {  // not crossed: the contour goes to its side as it is
      sides[high_[0]]->push_back(contour);
      return;
    }
    // Walk from just after a crossing, so that no chain wraps around the contour's end.
    const std::size_t before = (start + count - 1) % count;
    const std::size_t firstCrossing = AddCrossing(contour[before], contour[start], high_[before]);
    int side = high_[start];
    std::size_t chain = StartChain(side, firstCrossing);
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = (start + k) % count, j = (i + 1) % count;
      AppendPoint(chains_[side][chain].points, contour[i]);
      if (high_[j] == high_[i]) continue;
      const std::size_t crossing =
          j == start ? firstCrossing : AddCrossing(contour[i], contour[j], high_[i]);
      AppendPoint(chains_[side][chain].points, crossings_[crossing].point);
      chains_[side][chain].last = crossing;
      if (j == start) break;
      side = 1 - side;
      chain = StartChain(side, crossing);
    }
  }

  // Neighbours along the line, in pairs; ties in a fixed order.
  std::vector<std::size_t> PairCrossings() const {
    std::vector<std::size_t> order(crossings_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
      return crossings_[a].position != crossings_[b].position
                 ? crossings_[a].position < crossings_[b].position
                 : a < b;
    });
    std::vector<std::size_t> partner(crossings_.size());
    if (keepWindings_) return PairCrossingsOfBothKinds(order, partner);
    for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
      partner[order[k]] = order[k + 1];
      partner[order[k + 1]] = order[k];
    }
    return partner;
  }

  // Along the line, each crossing is joined to the nearest one of the other kind not yet
  // joined, as brackets are matched. Each kind comes as often as the other (every chain enters
  // and leaves its side once), so every crossing finds its partner.
  std::vector<std::size_t> PairCrossingsOfBothKinds(const std::vector<std::size_t>& order,
                                                    std::vector<std::size_t>& partner) const {
    std::vector<std::size_t> open;
    for (std::size_t crossing : order) {
      if (!open.empty() && crossings_[open.back()].intoLow != crossings_[crossing].intoLow) {
        partner[crossing] = open.back();
        partner[open.back()] = crossing;
        open.pop_back();
      } else {
        open.push_back(crossing);
      }
    }
    return partner;
  }

  // Every crossing ends exactly one chain of each side, so following chain, segment, chain
  // closes a contour. A chain entered at its last crossing is walked backwards: the odd
  // rule does not care which way a contour runs.
  void JoinChains(const std::vector<Chain>& chains, const std::vector<std::size_t>& partner,
                  FixedOutline& side) const {
    std::vector<std::size_t> chainAt(crossings_.size());
    for (std::size_t c = 0; c < chains.size(); ++c) {
      if (!keepWindings_) chainAt[chains[c].last] = c;
      chainAt[chains[c].first] = c;
    }
    std::vector<char> joined(chains.size(), 0);
    for (std::size_t first = 0; first < chains.size(); ++first) {
      if (joined[first]) continue;
      FixedContour contour;
      std::size_t c = first, entry = chains[first].first;
      while (!joined[c]) {
        joined[c] = 1;
        const Chain& chain = chains[c];
        std::size_t exit = chain.last;
        if (entry == chain.first) {
          for (const FixedPoint& point : chain.points) AppendPoint(contour, point);
        } else {
          for (auto point = chain.points.rbegin(); point != chain.points.rend(); ++point)
            AppendPoint(contour, *point);
          exit = chain.first;
        }
        entry = partner[exit];
        c = chainAt[entry];
      }
      while (contour.size() > 1 && contour.back() == contour.front()) contour.pop_back();
      if (contour.size() >= 3) side.push_back(std::move(contour));
    }
  }

  const CutLine& line_;
  const bool keepWindings_;
  std::vector<Crossing> crossings_;
  std::vector<Chain> chains_[2];
  std::vector<int> high_;
};

}  // namespace

void EdgeMoments::Add(const FixedOutline& outline) {
  for (const FixedContour& contour : outline)
    for (std::size_t k = 0; k < contour.size(); ++k) {
      const FixedPoint& from = contour[k];
      const FixedPoint& to = contour[(k + 1) % contour.size()];
      const double dx = static_cast<double>(to.X) - static_cast<double>(from.X);
      const double dy = static_cast<double>(to.Y) - static_cast<double>(from.Y);
      xx += dx * dx;
      yy += dy * dy;
      xy += dx * dy;
    }
}

double EdgeMoments::MainDirection() const {
  return 0.5 * std::atan2(2 * xy, xx - yy);
}

bool NeedsPieces(const Outline& outline) {
  std::size_t vertices = 0;
  for (const Contour& contour : outline) vertices += contour.size();
  return !SmallEnough(vertices, outline.size());
}

void CutIntoPieces(const FixedOutline& outline, std::vector<FixedOutline>& pieces, PieceRule rule,
                   std::size_t maxVertices) {
  pieces.clear();
  // Crossing points a cut adds are paid for by the pieces' shrinking; should a shape make
  // the cuts add more points than it had, the pieces left are triangulated as they are.
  std::size_t addedBudget = VertexCount(outline);
  std::vector<Wide> along;
  std::vector<FixedOutline> pending = {outline};
  while (!pending.empty()) {
    FixedOutline piece = std::move(pending.back());
    pending.pop_back();
    const std::size_t vertices = VertexCount(piece);
    if (vertices == 0) continue;
    if (SmallEnough(vertices, piece.size()) && vertices <= maxVertices) {
      pieces.push_back(std::move(piece));
      continue;
    }
    const CutPlan plan = ChooseCut(piece, vertices, along);
    if (plan.cost > vertices * kShrinkNumerator / kShrinkDenominator ||
        2 * plan.crossings > addedBudget) {
      pieces.push_back(std::move(piece));
      continue;
    }
    addedBudget -= 2 * plan.crossings;
    FixedOutline low, high;
    PieceSplitter(plan.line, rule == PieceRule::kKeepWindings).Split(piece, low, high);
    // The low side is cut first, so the order of the pieces depends on nothing but the shape.
    pending.push_back(std::move(high));
    pending.push_back(std::move(low));
  }
}

void SplitAlongGridLine(const FixedOutline& outline, const GridLine& gridLine, FixedOutline& low,
                        FixedOutline& high) {
  CutLine line;
  line.normalX = gridLine.normalX;
  line.normalY = gridLine.normalY;
  line.offset = gridLine.offset;
  line.onGridPoints = true;
  PieceSplitter(line, true).Split(outline, low, high);
}

}  // namespace korvane
