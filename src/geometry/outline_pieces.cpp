#include "geometry/outline_pieces.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "geometry/cut_planner.h"

namespace korvane {

namespace {

bool SmallEnough(std::size_t vertices, std::size_t contours) {
  return vertices <= kMaxPieceVertices && contours <= kMaxPieceContours;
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
    WideAlong position = 0;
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

bool NeedsPieces(const Outline& outline) {
  return !SmallEnough(VertexCount(outline), outline.size());
}

void CutIntoPieces(const FixedOutline& outline, std::vector<FixedOutline>& pieces, PieceRule rule,
                   std::size_t maxVertices) {
  pieces.clear();
  // Crossing points a cut adds are paid for by the pieces' shrinking; should a shape make
  // the cuts add more points than it had, the pieces left are triangulated as they are.
  std::size_t addedBudget = VertexCount(outline);
  std::vector<WideAlong> along;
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
    const CutPlan plan = ChooseCut({&piece}, vertices, CutNormals::kAnyDirection, along);
    if (!WorthCutting(plan, vertices, addedBudget)) {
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

void SplitAlongLine(const FixedOutline& outline, const CutLine& line, FixedOutline& low,
                    FixedOutline& high) {
  PieceSplitter(line, true).Split(outline, low, high);
}

}  // namespace korvane
