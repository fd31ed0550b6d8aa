#include "output/corner_welding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numeric>
#include <utility>

#include "geometry/parallel_chunks.h"
#include "output/corner_boxes.h"
#include "output/corner_grid.h"
#include "output/written_mesh.h"

namespace korvane {

namespace {

using Pair = CornerPair;
constexpr std::uint8_t kAllEdges = 7;

// Corners looked up by their bits in an open hash table: every corner of the mesh is looked
// up, and few are in it.
class CornerTable {
 public:
  explicit CornerTable(const std::vector<Pair>& entries) {
    std::size_t size = 16;
    while (size < 2 * entries.size()) size *= 2;
    slots_.assign(size, Slot{});
    for (const Pair& entry : entries) {
      std::size_t k = Hash(entry.first) & (size - 1);
      while (slots_[k].used) k = (k + 1) & (size - 1);
      slots_[k] = Slot{true, entry.first, entry.second};
    }
  }

  // The value kept for the corner, or null.
  const PointD* Find(const PointD& corner) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = Hash(corner) & mask; slots_[k].used; k = (k + 1) & mask)
      if (slots_[k].key == corner) return &slots_[k].value;
    return nullptr;
  }

 private:
  struct Slot {
    bool used = false;
    PointD key, value;
  };
  static std::size_t Hash(const PointD& p) {
    std::uint64_t x, y;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    const std::uint64_t mixed = (x * 0x9E3779B97F4A7C15u) ^ (y * 0xC2B2AE3D27D4EB4Fu);
    return static_cast<std::size_t>(mixed ^ (mixed >> 31));
  }
  std::vector<Slot> slots_;
};

bool PairLess(const Pair& first, const Pair& second) {
  if (!(first.first == second.first)) return PointLess(first.first, second.first);
  return PointLess(first.second, second.second);
}

// Every two distinct corners within the tolerance of each other, the lesser one second.
std::vector<Pair> FindNearCorners(const CornerGrid& grid, double tolerance, unsigned threads) {
  const std::vector<PointD>& points = grid.points();
  std::vector<Pair> pairs;
  std::mutex joining;
  ForEachChunk(points.size(), threads, [&](std::size_t begin, std::size_t end) {
    std::vector<Pair> found;
    for (std::size_t i = begin; i < end; ++i) {
      const PointD& p = points[i];
      const CornerGrid::Cells cells =
          grid.CellsMeeting({p.x - tolerance, p.y - tolerance}, {p.x + tolerance, p.y + tolerance});
      grid.ForPointsIn(cells, [&](std::size_t k) {
        const PointD& q = points[k];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double distance2 = dx * dx + dy * dy;
        // The reach is never more than the tolerance: most corners are farther than that.
        if (!PointLess(q, p) || distance2 > tolerance * tolerance) return;
        const double magnitude =
            std::max({std::abs(p.x), std::abs(p.y), std::abs(q.x), std::abs(q.y)});
        const double reach = std::min(tolerance, kWeldSteps * WrittenStep(magnitude));
        if (distance2 <= reach * reach) found.push_back({p, q});
      });
    }
    const std::lock_guard<std::mutex> lock(joining);
    pairs.insert(pairs.end(), found.begin(), found.end());
  });
  return pairs;
}

// For each corner that moves, the corner it becomes, sorted by the corner that moves.
std::vector<Pair> ChooseWelds(const std::vector<Pair>& pairs) {
  std::vector<PointD> corners;
  for (const Pair& pair : pairs) {
    corners.push_back(pair.first);
    corners.push_back(pair.second);
  }
  std::sort(corners.begin(), corners.end(), PointLess);
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  const auto indexOf = [&](const PointD& p) {
    return static_cast<std::size_t>(std::lower_bound(corners.begin(), corners.end(), p, PointLess) -
                                    corners.begin());
  };
  // Sets joined under their least member: corners are sorted, so the least index wins.
  std::vector<std::size_t> parent(corners.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](std::size_t k) {
    while (parent[k] != k) k = parent[k] = parent[parent[k]];
    return k;
  };
  for (const Pair& pair : pairs) {
    const std::size_t a = root(indexOf(pair.first)), b = root(indexOf(pair.second));
    parent[std::max(a, b)] = std::min(a, b);
  }
  std::vector<Pair> welds;
  for (std::size_t k = 0; k < corners.size(); ++k)
    if (root(k) != k) welds.push_back({corners[k], corners[root(k)]});
  return welds;
}

// Keeps `marks` (when given) beside the triangles that stay, with all three edges marked on
// each triangle that has a welded corner. Triangles without one are judged again only when
// they may not be sound yet.
void WeldShape(Shape& shape, const CornerTable* welds, double leastHeight, bool unmovedAreSound,
               std::vector<std::uint8_t>* marks, CornerBox& box,
               std::vector<PointD>& droppedCorners) {
  // No table: no corner of the shape moves.
  const auto welded = [&](const PointD& p) {
    const PointD* found = welds != nullptr ? welds->Find(p) : nullptr;
    return found != nullptr ? *found : p;
  };
  std::vector<PointD>& points = shape.triangles;
  if (marks != nullptr) marks->resize(points.size() / 3, 0);
  std::size_t kept = 0;
  for (std::size_t t = 0; t + 2 < points.size(); t += 3) {
    const PointD a = welded(points[t]), b = welded(points[t + 1]), c = welded(points[t + 2]);
    const bool moved = !(a == points[t] && b == points[t + 1] && c == points[t + 2]);
    if (moved || !unmovedAreSound) {
      const double before = TwiceSignedArea(points[t], points[t + 1], points[t + 2]);
      if (!IsSoundTriangle(a, b, c, before, leastHeight)) {
        droppedCorners.insert(droppedCorners.end(), {a, b, c});
        continue;
      }
    }
    if (moved) box.Add(a), box.Add(b), box.Add(c);
    if (marks != nullptr) (*marks)[kept / 3] = moved ? kAllEdges : (*marks)[t / 3];
    points[kept++] = a;
    points[kept++] = b;
    points[kept++] = c;
  }
  points.resize(kept);
  if (marks != nullptr) marks->resize(kept / 3);
}

// Every edge of a triangle with a corner of a dropped one: the neighbours of the gap it left
// may have a contact there, on an edge no cut or weld has changed.
void MarkAround(const std::vector<Shape>& shapes, const std::vector<CornerBox>& boxes,
                std::vector<std::vector<PointD>> droppedPerShape, unsigned threads,
                EdgeMarks& marks) {
  std::vector<PointD> dropped;
  for (auto& own : droppedPerShape) dropped.insert(dropped.end(), own.begin(), own.end());
  if (dropped.empty()) return;
  std::vector<Pair> entries;
  for (const PointD& corner : dropped) entries.push_back({corner, corner});
  std::sort(entries.begin(), entries.end(), PairLess);
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  const CornerTable table(entries);
  const CornersAlongX near(std::move(dropped));
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::vector<PointD>& points = shapes[i].triangles;
      if (near.MissesAll(boxes[i]) || !near.MayMeet(boxes[i], points.size())) continue;
      for (std::size_t t = 0; t < points.size(); ++t) {
        if (table.Find(points[t]) == nullptr) continue;
        marks[i].resize(points.size() / 3, 0);
        marks[i][t / 3] = kAllEdges;
      }
    }
  });
}

// For each corner that moves, the corner it becomes.
std::vector<Pair> WeldsOf(std::vector<Pair> pairs) {
  for (Pair& pair : pairs)
    if (PointLess(pair.first, pair.second)) std::swap(pair.first, pair.second);
  std::sort(pairs.begin(), pairs.end(), PairLess);
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return ChooseWelds(pairs);
}

std::vector<PointD> MovedCorners(const std::vector<Pair>& welds) {
  std::vector<PointD> moved;
  moved.reserve(welds.size());
  for (const Pair& weld : welds) moved.push_back(weld.first);
  return moved;
}

}  // namespace

void WeldNearCorners(std::vector<Shape>& shapes, std::vector<CornerBox>& boxes, CornerGrid& grid,
                     double tolerance, unsigned threads) {
  const std::vector<Pair> welds = WeldsOf(FindNearCorners(grid, tolerance, threads));
  const CornerTable table(welds);
  const std::vector<PointD> moved = MovedCorners(welds);
  // Most shapes' boxes hold no corner that moves: their corners are not looked up.
  const CornersAlongX moving(moved);
  // Rounding may have left any triangle thin: each is judged.
  std::vector<std::vector<PointD>> dropped(shapes.size());
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      PrefetchAhead(shapes, i, end);
      WeldShape(shapes[i], moving.MissesAll(boxes[i]) ? nullptr : &table,
                kSoundHeightShare * tolerance, false, nullptr, boxes[i], dropped[i]);
    }
  });
  for (const PointD& corner : moved) grid.Remove(corner);
}

std::vector<PointD> WeldCornerPairs(std::vector<Shape>& shapes, std::vector<CornerBox>& boxes,
                                    std::vector<CornerPair> pairs, double leastHeight,
                                    unsigned threads, EdgeMarks& marks) {
  const std::vector<Pair> welds = WeldsOf(std::move(pairs));
  const CornerTable table(welds);
  std::vector<PointD> moved = MovedCorners(welds);
  const CornersAlongX moving(moved);
  marks.resize(shapes.size());
  std::vector<std::vector<PointD>> droppedPerShape(shapes.size());
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      if (!moving.MissesAll(boxes[i]) && moving.MayMeet(boxes[i], shapes[i].triangles.size()))
        WeldShape(shapes[i], &table, leastHeight, true, &marks[i], boxes[i], droppedPerShape[i]);
  });
  MarkAround(shapes, boxes, std::move(droppedPerShape), threads, marks);
  return moved;
}

}  // namespace korvane
