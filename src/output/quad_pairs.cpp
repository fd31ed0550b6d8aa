#include "output/quad_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "geometry/parallel_chunks.h"
#include "output/written_mesh.h"

namespace korvane {

bool IsConvexQuad(const PointD& a, const PointD& b, const PointD& c, const PointD& d) {
  const double winding = TwiceSignedArea(a, b, c);
  // Four corners turning one way at every corner are a strictly convex quadrilateral; each of
  // the four triangles must also be more than a line at the written precision, or rounding
  // could have made the turn.
  return IsSoundTriangle(a, b, c, winding, INFINITY) &&
         IsSoundTriangle(a, c, d, winding, INFINITY) &&
         IsSoundTriangle(a, b, d, winding, INFINITY) && IsSoundTriangle(b, c, d, winding, INFINITY);
}

bool SharesDiagonal(const PointD* first, const PointD* second) {
  return second[0] == first[0] && second[1] == first[2];
}

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// One edge of one triangle, its corners in the order the edge has in the mesh's sort: the
// triangle on the other side has the same edge turned the other way.
struct SortedEdge {
  PointD low, high;
  std::uint32_t triangle;
  std::uint8_t side;  // the edge from corner side to corner side + 1
  bool reversed;      // low is the edge's second corner
};

bool PointBefore(const PointD& p, const PointD& q) {
  return std::tie(p.x, p.y) < std::tie(q.x, q.y);
}

bool EdgeBefore(const SortedEdge& e, const SortedEdge& f) {
  return std::tie(e.low.x, e.low.y, e.high.x, e.high.y) <
         std::tie(f.low.x, f.low.y, f.high.x, f.high.y);
}

// For each side of each triangle, the triangle across it (kNone: none, or more than one).
// Sorting the edges brings each edge beside its twin, in a way no hash order can change.
std::vector<std::uint32_t> TrianglesAcross(const std::vector<PointD>& points) {
  const std::size_t count = points.size() / 3;
  std::vector<SortedEdge> edges;
  edges.reserve(3 * count);
  for (std::size_t t = 0; t < count; ++t)
    for (std::uint8_t side = 0; side < 3; ++side) {
      const PointD& from = points[3 * t + side];
      const PointD& to = points[3 * t + (side + 1) % 3];
      const bool reversed = PointBefore(to, from);
      edges.push_back(SortedEdge{reversed ? to : from, reversed ? from : to,
                                 static_cast<std::uint32_t>(t), side, reversed});
    }
  std::sort(edges.begin(), edges.end(), EdgeBefore);
  std::vector<std::uint32_t> across(3 * count, kNone);
  for (std::size_t start = 0; start < edges.size();) {
    std::size_t end = start + 1;
    while (end < edges.size() && !EdgeBefore(edges[start], edges[end])) ++end;
    const SortedEdge& e = edges[start];
    const SortedEdge& f = edges[start + 1];
    // Twins run opposite ways when both triangles turn the same way.
    if (end - start == 2 && e.reversed != f.reversed && e.triangle != f.triangle) {
      across[3 * e.triangle + e.side] = f.triangle;
      across[3 * f.triangle + f.side] = e.triangle;
    }
    start = end;
  }
  return across;
}

// The corner of triangle u that is not on the edge (from, to).
const PointD& ThirdCorner(const PointD* u, const PointD& from, const PointD& to) {
  for (int k = 0; k < 3; ++k)
    if (!(u[k] == from) && !(u[k] == to)) return u[k];
  return u[0];
}

double Length2(const PointD& p, const PointD& q) {
  return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
}

// Each triangle in turn takes, among its neighbours not yet taken, the one across its longest
// shared edge that makes a convex quadrilateral with it: the shared edge becomes the
// quadrilateral's diagonal, and a long diagonal makes a well-shaped one.
void PairShape(std::vector<PointD>& points) {
  const std::size_t count = points.size() / 3;
  if (count < 2) return;
  const std::vector<std::uint32_t> across = TrianglesAcross(points);
  std::vector<std::uint32_t> partner(count, kNone);
  std::vector<std::uint8_t> sharedSide(count, 0);
  for (std::size_t t = 0; t < count; ++t) {
    if (partner[t] != kNone) continue;
    const PointD* corners = &points[3 * t];
    double longest = -1;
    for (std::uint8_t side = 0; side < 3; ++side) {
      const std::uint32_t u = across[3 * t + side];
      if (u == kNone || partner[u] != kNone) continue;
      const PointD& from = corners[side];
      const PointD& to = corners[(side + 1) % 3];
      const PointD& opposite = corners[(side + 2) % 3];
      const double length = Length2(from, to);
      if (length <= longest) continue;
      // The quadrilateral a b c d with a = to, b = opposite, c = from, d across.
      if (!IsConvexQuad(to, opposite, from, ThirdCorner(&points[3 * u], from, to))) continue;
      longest = length;
      partner[t] = u;
      sharedSide[t] = side;
    }
    if (partner[t] != kNone) partner[partner[t]] = static_cast<std::uint32_t>(t);
  }
  std::vector<PointD> arranged;
  arranged.reserve(3 * count);
  for (std::size_t t = 0; t < count; ++t) {
    const PointD* corners = &points[3 * t];
    const std::uint32_t u = partner[t];
    if (u == kNone) {
      arranged.insert(arranged.end(), corners, corners + 3);
    } else if (u > t) {
      const std::uint8_t side = sharedSide[t];
      const PointD& from = corners[side];
      const PointD& to = corners[(side + 1) % 3];
      const PointD& opposite = corners[(side + 2) % 3];
      // (to, opposite, from) and (to, from, d): both turns of the triangles they were.
      arranged.insert(arranged.end(),
                      {to, opposite, from, to, from, ThirdCorner(&points[3 * u], from, to)});
    }
  }
  points = std::move(arranged);
}

}  // namespace

void PairTrianglesIntoQuads(std::vector<Shape>& shapes, unsigned threadCount) {
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      shapes[i].triangles.resize(shapes[i].triangles.size() / 3 * 3);
      PairShape(shapes[i].triangles);
    }
  });
}

}  // namespace korvane
