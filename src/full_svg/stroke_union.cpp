#include "full_svg/stroke_union.h"

#include <algorithm>
#include <numeric>

#include "full_svg/area_operations.h"

namespace korvane {

namespace {

// Beyond this many box comparisons the runs are no longer sorted into groups that overlap:
// all of them are united together, which is always right.
constexpr double kMaxBoxComparisons = 2e7;

struct Box {
  ClipperLib::cInt minX, minY, maxX, maxY;

  bool Overlaps(const Box& other) const {
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
  }
  void Include(const Box& other) {
    minX = std::min(minX, other.minX), minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX), maxY = std::max(maxY, other.maxY);
  }
};

Box BoxOf(const FixedOutline& pieces, std::size_t first, std::size_t last) {
  Box box{pieces[first][0].X, pieces[first][0].Y, pieces[first][0].X, pieces[first][0].Y};
  for (std::size_t i = first; i < last; ++i) {
    for (const FixedPoint& point : pieces[i]) box.Include({point.X, point.Y, point.X, point.Y});
  }
  return box;
}

std::size_t Root(std::vector<std::size_t>& parent, std::size_t run) {
  while (parent[run] != run) run = parent[run] = parent[parent[run]];
  return run;
}

// Which runs must be united together: those whose boxes overlap, directly or through
// others. Sweeps the runs along the drawing's longer side, comparing each with the runs
// whose extent along it is still open. Gives every run its group's root.
std::vector<std::size_t> GroupOverlappingRuns(const std::vector<Box>& boxes) {
  std::vector<std::size_t> parent(boxes.size());
  std::iota(parent.begin(), parent.end(), 0);
  if (boxes.empty()) return parent;
  Box all = boxes[0];
  for (const Box& box : boxes) all.Include(box);
  const bool alongX = all.maxX - all.minX >= all.maxY - all.minY;
  const auto start = [&](std::size_t run) { return alongX ? boxes[run].minX : boxes[run].minY; };
  const auto end = [&](std::size_t run) { return alongX ? boxes[run].maxX : boxes[run].maxY; };
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return start(a) < start(b); });
  std::vector<std::size_t> open;
  double comparisons = 0;
  for (std::size_t run : order) {
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](std::size_t other) { return end(other) < start(run); }),
               open.end());
    comparisons += static_cast<double>(open.size());
    if (comparisons > kMaxBoxComparisons) {
      std::fill(parent.begin(), parent.end(), 0);
      return parent;
    }
    for (std::size_t other : open) {
      if (boxes[run].Overlaps(boxes[other])) parent[Root(parent, run)] = Root(parent, other);
    }
    open.push_back(run);
  }
  for (std::size_t run = 0; run < parent.size(); ++run) parent[run] = Root(parent, run);
  return parent;
}

// Unites the pieces a few neighbours at a time, then the partial areas pairwise, in path
// order. One union of all of them sweeps every piece's edges at once: a long stroke puts
// thousands of them across each sweep line, and when the stroke is wide for its path, the
// crossings of every pair of buried edges. Partial areas keep only their outer edges.
bool UniteInSteps(const FixedOutline& pieces, FixedOutline& area) {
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

// Exchanges x and y, reversing each contour so that it keeps its sense of turning.
void ExchangeAxes(FixedOutline& outline) {
  for (FixedContour& contour : outline) {
    for (FixedPoint& point : contour) std::swap(point.X, point.Y);
    std::reverse(contour.begin(), contour.end());
  }
}

// The clipping library sweeps a line down the y axis, its cost the edges the line crosses at
// each step: a long stroke across the drawing puts all its pieces (or every wave of a wavy
// one) on the line at once, along it only a few. A wide stroke is swept with x and y
// exchanged.
bool IsWide(const FixedOutline& pieces) {
  if (pieces.empty()) return false;
  Box all = BoxOf(pieces, 0, pieces.size());
  return all.maxX - all.minX > all.maxY - all.minY;
}

}  // namespace

bool UniteStrokePieces(const FixedOutline& givenPieces, const std::vector<std::size_t>& runEnds,
                       FixedOutline& area) {
  area.clear();
  const bool exchanged = IsWide(givenPieces);
  FixedOutline exchangedPieces;
  if (exchanged) {
    exchangedPieces = givenPieces;
    ExchangeAxes(exchangedPieces);
  }
  const FixedOutline& pieces = exchanged ? exchangedPieces : givenPieces;
  std::vector<std::size_t> firsts, lasts;
  std::vector<Box> boxes;
  std::size_t first = 0;
  for (std::size_t last : runEnds) {
    if (last > first) {
      firsts.push_back(first);
      lasts.push_back(last);
      boxes.push_back(BoxOf(pieces, first, last));
    }
    first = last;
  }
  const std::vector<std::size_t> group = GroupOverlappingRuns(boxes);
  // Runs by group, each group's runs still in path order.
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return group[a] < group[b]; });
  for (std::size_t i = 0; i < order.size();) {
    FixedOutline members;
    std::size_t next = i;
    for (; next < order.size() && group[order[next]] == group[order[i]]; ++next) {
      const std::size_t run = order[next];
      members.insert(members.end(), pieces.begin() + static_cast<std::ptrdiff_t>(firsts[run]),
                     pieces.begin() + static_cast<std::ptrdiff_t>(lasts[run]));
    }
    FixedOutline united;
    if (!UniteInSteps(members, united)) {
      area.clear();
      return false;
    }
    area.insert(area.end(), united.begin(), united.end());
    i = next;
  }
  if (exchanged) ExchangeAxes(area);
  return true;
}

}  // namespace korvane
