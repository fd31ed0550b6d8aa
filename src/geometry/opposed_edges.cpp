#include "geometry/opposed_edges.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

namespace korvane {

namespace {

// Coordinates reach 2^62, so the offset of a line (a direction's component times a
// coordinate, twice) needs more than 64 bits.
using Wide = __int128;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The line an edge lies on: its direction reduced to the smallest integer step pointing
// toward growing x (toward growing y when upright), and where the line crosses the axes.
// Edges on one line have equal keys whichever way they run.
struct LineKey {
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  Wide offset = 0;

  bool operator==(const LineKey& other) const {
    return dx == other.dx && dy == other.dy && offset == other.offset;
  }
  bool operator<(const LineKey& other) const {
    return std::tie(dx, dy, offset) < std::tie(other.dx, other.dy, other.offset);
  }
};

// One edge of the outlines, with its ends in the order of its line's direction.
struct LineEdge {
  LineKey line;
  // Positions along the line: x, or y on an upright line; low < high.
  std::int64_t low = 0;
  std::int64_t high = 0;
  FixedPoint lowPoint;
  FixedPoint highPoint;
  bool forward = false;  // runs from low to high
  std::size_t contour = 0;
};

LineEdge EdgeOnItsLine(const FixedPoint& from, const FixedPoint& to, std::size_t contour) {
  // Coordinates are within 2^62 of zero, so differences fit.
  std::int64_t dx = to.X - from.X, dy = to.Y - from.Y;
  const std::int64_t step = std::gcd(dx, dy);
  dx /= step;
  dy /= step;
  const bool forward = dx > 0 || (dx == 0 && dy > 0);
  if (!forward) {
    dx = -dx;
    dy = -dy;
  }
  LineEdge edge;
  edge.line = {dx, dy, static_cast<Wide>(dx) * from.Y - static_cast<Wide>(dy) * from.X};
  edge.forward = forward;
  edge.lowPoint = forward ? from : to;
  edge.highPoint = forward ? to : from;
  edge.low = dx != 0 ? edge.lowPoint.X : edge.lowPoint.Y;
  edge.high = dx != 0 ? edge.highPoint.X : edge.highPoint.Y;
  edge.contour = contour;
  return edge;
}

// True when some edge of the run (one line's edges, sorted by their low end) begins before
// an edge running the other way, begun no later, has ended.
bool HoldsOpposedOverlap(const LineEdge* begin, const LineEdge* end) {
  constexpr std::int64_t kNothing = std::numeric_limits<std::int64_t>::min();
  std::int64_t reach[2] = {kNothing, kNothing};
  for (const LineEdge* edge = begin; edge != end; ++edge) {
    if (reach[!edge->forward] > edge->low) return true;
    reach[edge->forward] = std::max(reach[edge->forward], edge->high);
  }
  return false;
}

// A directed edge of the contours being rebuilt; `next` is the edge after it in its source
// contour when that one is kept too.
struct GraphEdge {
  FixedPoint from;
  FixedPoint to;
  std::size_t next = kNone;
};

// What one line's edges add up to, stretch by stretch, as edges: a winding of w over a run
// of stretches becomes |w| edges across the run, the way its sign says.
void AddSummedEdges(const LineEdge* begin, const LineEdge* end, std::vector<GraphEdge>& edges) {
  struct Step {
    std::int64_t at;
    FixedPoint point;
    int change;
  };
  std::vector<Step> steps;
  steps.reserve(2 * static_cast<std::size_t>(end - begin));
  for (const LineEdge* edge = begin; edge != end; ++edge) {
    const int way = edge->forward ? 1 : -1;
    steps.push_back({edge->low, edge->lowPoint, way});
    steps.push_back({edge->high, edge->highPoint, -way});
  }
  std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
  int winding = 0;
  FixedPoint runStart;
  for (std::size_t k = 0; k < steps.size();) {
    const FixedPoint here = steps[k].point;
    const std::int64_t at = steps[k].at;
    int after = winding;
    for (; k < steps.size() && steps[k].at == at; ++k) after += steps[k].change;
    if (after == winding) continue;
    // A run ends where the winding changes; the next one begins there.
    if (winding != 0)
      for (int copy = 0; copy < std::abs(winding); ++copy)
        edges.push_back(winding > 0 ? GraphEdge{runStart, here} : GraphEdge{here, runStart});
    winding = after;
    runStart = here;
  }
}

bool PointLess(const FixedPoint& a, const FixedPoint& b) {
  return a.X != b.X ? a.X < b.X : a.Y < b.Y;
}

// Walks the edges into closed contours. At every point as many edges arrive as leave (each
// summed line changes no point's balance), so a walk can only stop where it began. Each edge
// is followed by the one after it in its source contour where that one is still free, which
// keeps the untouched stretches of a contour in one piece.
void WalkIntoContours(const std::vector<GraphEdge>& edges, FixedOutline& contours) {
  std::vector<std::size_t> leaving(edges.size());
  std::iota(leaving.begin(), leaving.end(), std::size_t{0});
  std::sort(leaving.begin(), leaving.end(),
            [&](std::size_t a, std::size_t b) { return PointLess(edges[a].from, edges[b].from); });
  // Where each point's leaving edges begin in `leaving`, and the first of them maybe free.
  std::vector<std::size_t> firstFree(leaving.size());
  std::iota(firstFree.begin(), firstFree.end(), std::size_t{0});
  std::vector<bool> used(edges.size(), false);
  const auto freeEdgeLeaving = [&](const FixedPoint& point) {
    const auto group = std::lower_bound(
        leaving.begin(), leaving.end(), point,
        [&](std::size_t edge, const FixedPoint& p) { return PointLess(edges[edge].from, p); });
    const std::size_t start = static_cast<std::size_t>(group - leaving.begin());
    std::size_t& k = firstFree[start];
    while (k < leaving.size() && edges[leaving[k]].from == point && used[leaving[k]]) ++k;
    return k < leaving.size() && edges[leaving[k]].from == point ? leaving[k] : kNone;
  };
  for (std::size_t first = 0; first < edges.size(); ++first) {
    if (used[first]) continue;
    FixedContour contour;
    std::size_t edge = first;
    while (edge != kNone) {
      used[edge] = true;
      contour.push_back(edges[edge].from);
      if (edges[edge].to == edges[first].from) break;
      const std::size_t next = edges[edge].next;
      edge = next != kNone && !used[next] ? next : freeEdgeLeaving(edges[edge].to);
    }
    if (contour.size() >= 3) contours.push_back(std::move(contour));
  }
}

}  // namespace

bool MergeOpposedEdges(OutlineRefs outlines, FixedOutline& merged) {
  std::vector<const FixedContour*> sources;
  for (const FixedOutline* outline : outlines)
    for (const FixedContour& contour : *outline) sources.push_back(&contour);
  // Beyond the library's range differences could overflow; the library refuses such points.
  for (const FixedContour* contour : sources)
    for (const FixedPoint& point : *contour)
      if (point.X > kFixedLimit || point.X < -kFixedLimit || point.Y > kFixedLimit ||
          point.Y < -kFixedLimit)
        return false;
  std::vector<LineEdge> lineEdges;
  for (std::size_t c = 0; c < sources.size(); ++c) {
    const FixedContour& contour = *sources[c];
    for (std::size_t k = 0; k < contour.size(); ++k) {
      const FixedPoint& from = contour[k];
      const FixedPoint& to = contour[(k + 1) % contour.size()];
      if (!(from == to)) lineEdges.push_back(EdgeOnItsLine(from, to, c));
    }
  }
  std::sort(lineEdges.begin(), lineEdges.end(), [](const LineEdge& a, const LineEdge& b) {
    if (!(a.line == b.line)) return a.line < b.line;
    return a.low < b.low;
  });
  // The lines to sum, as runs of lineEdges, and the contours with an edge on one of them.
  std::vector<std::pair<std::size_t, std::size_t>> summed;
  std::vector<bool> touched(sources.size(), false);
  for (std::size_t begin = 0; begin < lineEdges.size();) {
    std::size_t end = begin + 1;
    while (end < lineEdges.size() && lineEdges[end].line == lineEdges[begin].line) ++end;
    if (end - begin > 1 && HoldsOpposedOverlap(&lineEdges[begin], &lineEdges[end])) {
      summed.emplace_back(begin, end);
      for (std::size_t k = begin; k < end; ++k) touched[lineEdges[k].contour] = true;
    }
    begin = end;
  }
  if (summed.empty()) return false;

  // A kept edge is one of a touched contour that lies on no summed line.
  std::vector<LineKey> summedLines;
  for (const auto& [begin, end] : summed) summedLines.push_back(lineEdges[begin].line);
  const auto onSummedLine = [&](const FixedPoint& from, const FixedPoint& to) {
    return std::binary_search(summedLines.begin(), summedLines.end(),
                              EdgeOnItsLine(from, to, 0).line);
  };
  merged.clear();
  std::vector<GraphEdge> edges;
  for (std::size_t c = 0; c < sources.size(); ++c) {
    const FixedContour& contour = *sources[c];
    if (!touched[c]) {
      merged.push_back(contour);
      continue;
    }
    const std::size_t first = edges.size();
    for (std::size_t k = 0; k < contour.size(); ++k) {
      const FixedPoint& from = contour[k];
      const FixedPoint& to = contour[(k + 1) % contour.size()];
      if (from == to || onSummedLine(from, to)) continue;
      // Linked to the next kept edge only if it follows directly.
      if (edges.size() > first && edges.back().to == from) edges.back().next = edges.size();
      edges.push_back({from, to});
    }
    if (edges.size() > first + 1 && edges.back().to == edges[first].from) edges.back().next = first;
  }
  for (const auto& [begin, end] : summed) AddSummedEdges(&lineEdges[begin], &lineEdges[end], edges);
  WalkIntoContours(edges, merged);
  return true;
}

}  // namespace korvane
