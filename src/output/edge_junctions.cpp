#include "output/edge_junctions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "geometry/parallel_chunks.h"
#include "output/corner_grid.h"
#include "output/corner_welding.h"
#include "output/written_mesh.h"

namespace korvane {

namespace {

// An edge of one triangle: from corner `side` to the next one.
struct EdgeRef {
  std::uint32_t shape;
  std::uint32_t triangle;
  std::uint8_t side;
};

// A corner found inside an edge, and how far along the edge it lies.
struct Contact {
  EdgeRef edge;
  double along;
  PointD point;
};

// Strictly between the ends along the edge, and within the tolerance of its line. Returns
// the position along the edge as a share of its squared length, or a negative number.
double PlaceInsideEdge(const PointD& p, const PointD& a, const PointD& b, double tolerance) {
  if (p == a || p == b) return -1;
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double length2 = ex * ex + ey * ey;
  const double px = p.x - a.x, py = p.y - a.y;
  const double along = px * ex + py * ey;
  if (!(along > 0 && along < length2)) return -1;
  const double across = px * ey - py * ex;
  return across * across <= tolerance * tolerance * length2 ? along / length2 : -1;
}

// For each shape, which edges of each triangle are to be searched (bit k: edge k; a shape with
// none listed has none); no shape listed: every edge of every triangle.
using Searched = EdgeMarks;
constexpr std::uint8_t kEveryEdge = 7;
// A triangle whose box meets more cells than this is searched along each edge instead.
constexpr std::size_t kMostCellsAroundTriangle = 6;

bool ContactLess(const Contact& first, const Contact& second) {
  const EdgeRef &x = first.edge, &y = second.edge;
  if (x.shape != y.shape) return x.shape < y.shape;
  if (x.triangle != y.triangle) return x.triangle < y.triangle;
  if (x.side != y.side) return x.side < y.side;
  if (first.along != second.along) return first.along < second.along;
  return PointLess(first.point, second.point);
}

bool SameContact(const Contact& first, const Contact& second) {
  return first.edge.shape == second.edge.shape && first.edge.triangle == second.edge.triangle &&
         first.edge.side == second.edge.side && first.point == second.point;
}

unsigned Bit(bool condition) {
  return condition ? 1u : 0u;
}

// One triangle's search: its corners, the edges searched, and the box around those edges
// widened by the tolerance.
struct TriangleSearch {
  TriangleSearch(const PointD* corners, std::uint8_t searchedEdges, double tolerance)
      : corner(corners), edges(searchedEdges), tolerance(tolerance) {
    // The box of the searched edges' ends: the least of the ends less the tolerance is the
    // least of each end less it.
    for (int side = 0; side < 3; ++side) {
      if ((edges & (1 << side)) == 0) continue;
      for (const PointD& end : {corner[side], corner[(side + 1) % 3]}) {
        low.x = std::min(low.x, end.x), low.y = std::min(low.y, end.y);
        high.x = std::max(high.x, end.x), high.y = std::max(high.y, end.y);
      }
    }
    low = {low.x - tolerance, low.y - tolerance};
    high = {high.x + tolerance, high.y + tolerance};
  }
  // Each comparison taken, as a bit, instead of a branch for each: whether a corner lies in
  // the box is close to a toss of a coin.
  unsigned InBox(const PointD& p) const {
    return Bit(p.x >= low.x) & Bit(p.x <= high.x) & Bit(p.y >= low.y) & Bit(p.y <= high.y);
  }
  // A corner of the triangle is an end of two of its edges and across from the third, so it
  // is in none of them; every triangle's box holds its own three.
  unsigned IsCorner(const PointD& p) const {
    return (Bit(p.x == corner[0].x) & Bit(p.y == corner[0].y)) |
           (Bit(p.x == corner[1].x) & Bit(p.y == corner[1].y)) |
           (Bit(p.x == corner[2].x) & Bit(p.y == corner[2].y));
  }
  // Most corners a search reads are turned away, and which ones is hard to foretell: each is
  // written to the list and the list grows only by those that stay.
  void Keep(const PointD& p, std::vector<PointD>& kept, std::size_t& count) const {
    kept[count] = p;
    count += InBox(p) & (IsCorner(p) ^ 1u);
  }
  // Where along the edge the corner (not one of the triangle's) lies, as PlaceInsideEdge, if it
  // lies in the box of the edge widened by the tolerance; else a negative number.
  double PlaceOnEdge(const PointD& p, int side) const {
    const PointD& a = corner[side];
    const PointD& b = corner[side == 2 ? 0 : side + 1];
    const unsigned inBox =
        Bit(p.x >= std::min(a.x, b.x) - tolerance) & Bit(p.x <= std::max(a.x, b.x) + tolerance) &
        Bit(p.y >= std::min(a.y, b.y) - tolerance) & Bit(p.y <= std::max(a.y, b.y) + tolerance);
    return inBox != 0 ? PlaceInsideEdge(p, a, b, tolerance) : -1;
  }

  const PointD* corner;
  std::uint8_t edges;
  double tolerance;
  PointD low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
};

// The contacts of the corner (not one of the triangle's) on the edges in `sides` (bits, as
// the searched edges), into `found`.
inline void AddContacts(const TriangleSearch& search, std::uint8_t sides, EdgeRef triangle,
                        const PointD& p, std::vector<Contact>& found) {
  for (int side = 0; side < 3; ++side) {
    if ((sides & (1 << side)) == 0) continue;
    const double along = search.PlaceOnEdge(p, side);
    if (along > 0) {
      triangle.side = static_cast<std::uint8_t>(side);
      found.push_back({triangle, along, p});
    }
  }
}

// After the first round most shapes have no edge to search, and which ones is told by their
// marks, scattered over memory as the shapes are: they are asked for ahead as the shapes are.
[[gnu::always_inline]] inline void PrefetchMarksAhead(const Searched& searched,
                                                      const std::vector<std::uint32_t>& placeOrder,
                                                      std::size_t place, std::size_t end) {
  constexpr std::size_t kListsAhead = 12, kMarksAhead = 6;
  if (place + kListsAhead < end) __builtin_prefetch(&searched[placeOrder[place + kListsAhead]]);
  if (place + kMarksAhead < end)
    __builtin_prefetch(searched[placeOrder[place + kMarksAhead]].data());
}

// Contacts found twice are let pile up to this many beyond the most wanted before they are
// sorted out, so that a search that finds few never sorts twice.
constexpr std::size_t kContactsBeforeSortingOut = 4096;

// Sorted by shape, triangle, edge and place along it, each contact once.
void SortOut(std::vector<Contact>& found) {
  std::sort(found.begin(), found.end(), ContactLess);
  found.erase(std::unique(found.begin(), found.end(), SameContact), found.end());
}

// The contacts of each shape together, the shapes in no particular order, each shape's ordered
// by triangle, edge and place along it; nothing when there are more than `most`. Where the
// drawing's detail is finer than the tolerance every corner lies near every long edge, and
// listing them all before counting them would take memory growing with their product.
std::optional<std::vector<Contact>> FindContacts(const std::vector<Shape>& shapes,
                                                 const std::vector<std::uint32_t>& placeOrder,
                                                 const CornerGrid& grid, const Searched& searched,
                                                 double tolerance, std::size_t most,
                                                 unsigned threads) {
  // A range's contacts are no other range's (each range holds its own shapes' edges), so one
  // range with more than `most` settles the answer for all.
  std::atomic<bool> tooMany{false};
  // Each range of shapes' contacts, sorted on the thread that found them, and the ranges
  // joined in order.
  std::vector<std::pair<std::size_t, std::vector<Contact>>> ranges;
  std::mutex joining;
  const std::vector<PointD>& corners = grid.points();
  ForEachChunk(placeOrder.size(), threads, [&](std::size_t begin, std::size_t end) {
    std::vector<Contact> found;
    std::vector<PointD> candidates;
    for (std::size_t place = begin; place < end; ++place) {
      if (found.size() > 2 * most + kContactsBeforeSortingOut) {
        SortOut(found);
        if (found.size() > most) tooMany.store(true, std::memory_order_relaxed);
      }
      if (tooMany.load(std::memory_order_relaxed)) return;
      PrefetchAhead(shapes, placeOrder, place, end);
      if (!searched.empty()) PrefetchMarksAhead(searched, placeOrder, place, end);
      const std::uint32_t i = placeOrder[place];
      if (!searched.empty() && searched[i].empty()) continue;
      const std::vector<PointD>& points = shapes[i].triangles;
      for (std::uint32_t t = 0; 3 * t < points.size(); ++t) {
        const std::uint8_t edges = searched.empty() ? kEveryEdge : searched[i][t];
        if (edges == 0) continue;
        const TriangleSearch search(&points[3 * t], edges, tolerance);
        // Most triangles are small next to the cells: the corners of the few cells around one
        // are read once for its three edges. A long one's box can hold far more than the
        // strips along its edges.
        const CornerGrid::Cells cells = grid.CellsMeeting(search.low, search.high);
        std::size_t count = 0;
        if (cells.Count() <= kMostCellsAroundTriangle) {
          // Most corners of the cells lie outside the triangle's box.
          candidates.resize(std::max(candidates.size(), grid.CountIn(cells) + 1));
          grid.ForPointsIn(cells,
                           [&](std::uint32_t k) { search.Keep(corners[k], candidates, count); });
          for (std::size_t c = 0; c < count; ++c)
            AddContacts(search, edges, {i, t, 0}, candidates[c], found);
          continue;
        }
        for (int side = 0; side < 3; ++side) {
          if ((edges & (1 << side)) == 0) continue;
          count = 0;
          grid.ForPointsNear(search.corner[side], search.corner[(side + 1) % 3], tolerance,
                             [&](std::uint32_t k) {
                               if (count + 1 >= candidates.size())
                                 candidates.resize(2 * candidates.size() + 16);
                               search.Keep(corners[k], candidates, count);
                             });
          for (std::size_t c = 0; c < count; ++c)
            AddContacts(search, static_cast<std::uint8_t>(1 << side), {i, t, 0}, candidates[c],
                        found);
        }
      }
    }
    // Ordered by shape, triangle, edge and place along it, whatever the threads did; a corner
    // that several triangles share is found once for each.
    SortOut(found);
    if (found.size() > most) tooMany.store(true, std::memory_order_relaxed);
    if (found.empty() || tooMany.load(std::memory_order_relaxed)) return;
    const std::lock_guard<std::mutex> lock(joining);
    ranges.emplace_back(begin, std::move(found));
  });
  if (tooMany.load()) return std::nullopt;
  std::sort(ranges.begin(), ranges.end(),
            [](const auto& first, const auto& second) { return first.first < second.first; });
  // Joined on every thread, each range where the ranges before it end.
  std::vector<std::size_t> starts(ranges.size() + 1, 0);
  for (std::size_t r = 0; r < ranges.size(); ++r)
    starts[r + 1] = starts[r] + ranges[r].second.size();
  std::vector<Contact> contacts(starts.back());
  ForEachChunk(ranges.size(), threads, [&](std::size_t begin, std::size_t end) {
    for (std::size_t r = begin; r < end; ++r) {
      std::copy(ranges[r].second.begin(), ranges[r].second.end(), contacts.begin() + starts[r]);
      std::vector<Contact>().swap(ranges[r].second);
    }
  });
  return contacts;
}

// A triangle with the corners still to be put on each of its edges (edge k runs from corner
// k to corner k + 1, its corners in order along it).
struct PendingTriangle {
  PointD corner[3];
  // A range of the shape's contacts for each edge, without a vector of its own: a triangle's
  // pieces take parts of its ranges.
  const Contact* first[3];
  const Contact* last[3];
};

// A finished piece and which of its edges a cut made, as bits: those have not been searched.
struct Piece {
  PointD corner[3];
  std::uint8_t newEdges;
};

// A slide this share of the drawing's size at most may carry a sliver's contact further than
// its edge's nearer end: a pixel of the drawing shown 400 pixels across.
constexpr double kMostSlideShare = 1.0 / 400;

// Whether the contact may slide to the corner of the thin piece. The slide carries every
// triangle that shares the contact along with it. In the tip of a sharp corner of a triangle
// of some width the contact lies nearer the corner than the edge's other end, and the slide is
// as short as the tip is thin. Nearer the other end the whole triangle is thin: a flat sliver
// (its corner's angle near a straight one), or a needle whose tip is that corner. Across most
// of a long sliver's or needle's length the slide stretches the triangles on the contact into
// a wedge, so there it is allowed a short way only.
bool MaySlide(const PointD& corner, const PointD& contact, const PointD& farEnd, double tolerance) {
  const auto distance2 = [](const PointD& a, const PointD& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
  };
  const double slide2 = distance2(contact, corner);
  const double shortSlide = kMostSlideShare * tolerance / kEdgeContactShare;
  return slide2 <= distance2(contact, farEnd) || slide2 <= shortSlide * shortSlide;
}

// Cuts the triangle at a contact, the middle one of its edge so that the pieces stay
// balanced, from the opposite corner to the contact, and each piece again until no contact is
// left. Where one of the two pieces would not be sound, the contact lies in the thin tip of a
// sharp corner of the triangle, the tip thinner than the tolerance from the corner up to the
// contact: any cut there only finds the other corner inside its own cut, round after round.
// The contact and that corner are to be welded instead (in `welds`): the tip is a line at the
// written precision, and along it the contact slides to the corner. A contact that leaves no
// sound piece is left where it is.
void SplitTriangle(const PendingTriangle& triangle, std::uint8_t newEdges, double area,
                   double tolerance, std::vector<Piece>& out, std::vector<CornerPair>& welds) {
  for (int k = 0; k < 3; ++k) {
    const Contact* first = triangle.first[k];
    const Contact* last = triangle.last[k];
    if (first == last) continue;
    const std::ptrdiff_t m = (last - first) / 2;
    const PointD from = triangle.corner[k];
    const PointD to = triangle.corner[(k + 1) % 3];
    const PointD opposite = triangle.corner[(k + 2) % 3];
    const PointD contact = first[m].point;
    const bool firstSound =
        IsSoundTriangle(from, contact, opposite, area, kPieceHeightShare * tolerance);
    const bool secondSound =
        IsSoundTriangle(contact, to, opposite, area, kPieceHeightShare * tolerance);
    if (!firstSound && !secondSound) continue;
    if (!firstSound || !secondSound) {
      const PointD& corner = firstSound ? to : from;
      if (MaySlide(corner, contact, firstSound ? from : to, tolerance))
        welds.push_back({contact, corner});
      continue;
    }
    // A piece's edge that is one of the triangle's own edges is new if that was; the cut is
    // new, and so is each part of the cut edge, which a contact a hair off its line bends.
    const auto kept = [&](int edge) { return static_cast<std::uint8_t>((newEdges >> edge) & 1); };
    const int next = (k + 1) % 3, across = (k + 2) % 3;
    SplitTriangle({{from, contact, opposite},
                   {first, nullptr, triangle.first[across]},
                   {first + m, nullptr, triangle.last[across]}},
                  1 | 1 << 1 | kept(across) << 2, area, tolerance, out, welds);
    SplitTriangle({{contact, to, opposite},
                   {first + m + 1, triangle.first[next], nullptr},
                   {last, triangle.last[next], nullptr}},
                  1 | kept(next) << 1 | 1 << 2, area, tolerance, out, welds);
    return;
  }
  // An edge whose contacts could not be used is searched again, once a weld has moved them.
  for (int k = 0; k < 3; ++k)
    if (triangle.first[k] != triangle.last[k]) newEdges |= static_cast<std::uint8_t>(1 << k);
  out.push_back({{triangle.corner[0], triangle.corner[1], triangle.corner[2]}, newEdges});
}

// The shape's triangles again, those with contacts split; `contacts` holds the shape's own.
// Marks in `newEdges` the edges that cuts made: the corners around a sliver can lie inside
// them, so they are searched in the next round. The box takes the contacts, which can lie a
// hair outside the triangle.
void SplitShape(Shape& shape, const Contact* contacts, const Contact* end, double tolerance,
                std::vector<std::uint8_t>& newEdges, CornerBox& box,
                std::vector<CornerPair>& welds) {
  for (const Contact* contact = contacts; contact != end; ++contact) box.Add(contact->point);
  const std::vector<PointD>& points = shape.triangles;
  std::vector<PointD> split;
  split.reserve(points.size() + 3 * 2 * static_cast<std::size_t>(end - contacts));
  newEdges.clear();
  std::vector<Piece> pieces;
  for (std::uint32_t t = 0; 3 * t < points.size(); ++t) {
    if (contacts == end || contacts->edge.triangle != t) {
      split.insert(split.end(), points.begin() + 3 * t, points.begin() + 3 * t + 3);
      newEdges.push_back(0);
      continue;
    }
    PendingTriangle triangle{{points[3 * t], points[3 * t + 1], points[3 * t + 2]}, {}, {}};
    // The triangle's contacts are in order of edge, and along each edge.
    for (; contacts != end && contacts->edge.triangle == t; ++contacts) {
      const int side = contacts->edge.side;
      if (triangle.first[side] == nullptr) triangle.first[side] = contacts;
      triangle.last[side] = contacts + 1;
    }
    const double area = TwiceSignedArea(triangle.corner[0], triangle.corner[1], triangle.corner[2]);
    pieces.clear();
    SplitTriangle(triangle, 0, area, tolerance, pieces, welds);
    for (const Piece& piece : pieces) {
      split.insert(split.end(), piece.corner, piece.corner + 3);
      newEdges.push_back(piece.newEdges);
    }
  }
  shape.triangles = std::move(split);
}

// Every round asks, and a pass over every shape on one thread would be a good part of a round.
std::size_t TriangleCount(const std::vector<Shape>& shapes, unsigned threads) {
  std::atomic<std::size_t> count{0};
  ForEachChunk(shapes.size(), threads, [&](std::size_t begin, std::size_t end) {
    std::size_t own = 0;
    for (std::size_t i = begin; i < end; ++i) own += shapes[i].triangles.size() / 3;
    count.fetch_add(own, std::memory_order_relaxed);
  });
  return count.load(std::memory_order_relaxed);
}

// Each cut adds only edges from a corner to a contact; after a few rounds of searching those,
// what is left is left for good.
constexpr int kMostRounds = 6;
constexpr std::size_t kMostContactsPerTriangle = 1;

}  // namespace

void SplitEdgesAtContacts(std::vector<Shape>& shapes, std::vector<CornerBox>& boxes,
                          const std::vector<std::uint32_t>& placeOrder, CornerGrid& grid,
                          double tolerance, unsigned threadCount) {
  const unsigned threads = threadCount == 0 ? MachineThreadCount() : threadCount;
  Searched searched;
  std::size_t previousContacts = 0;
  for (int round = 0; round < kMostRounds; ++round) {
    // More contacts than triangles: the drawing's detail is finer than the tolerance (a
    // million teeth a unit apart across a million units), where every corner lies near
    // every edge around it and each cut only finds more. Rounds that no longer halve what
    // is left find the same few contacts again and again.
    std::size_t most = TriangleCount(shapes, threads) / kMostContactsPerTriangle;
    if (round > 0) most = std::min(most, previousContacts / 2);
    const std::optional<std::vector<Contact>> found =
        FindContacts(shapes, placeOrder, grid, searched, tolerance, most, threads);
    if (!found || found->empty() || found->size() > most) return;
    const std::vector<Contact>& contacts = *found;
    previousContacts = contacts.size();
    // Each shape with contacts, and where its contacts begin: each shape's are together, and
    // splitting one shape reads no other.
    std::vector<std::size_t> firsts;
    for (std::size_t k = 0; k < contacts.size(); ++k)
      if (k == 0 || contacts[k].edge.shape != contacts[k - 1].edge.shape) firsts.push_back(k);
    firsts.push_back(contacts.size());
    Searched newEdges(shapes.size());
    std::vector<std::vector<CornerPair>> weldsPerShape(firsts.size() - 1);
    ForEachChunk(firsts.size() - 1, threads, [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        const std::uint32_t shape = contacts[firsts[k]].edge.shape;
        SplitShape(shapes[shape], contacts.data() + firsts[k], contacts.data() + firsts[k + 1],
                   tolerance, newEdges[shape], boxes[shape], weldsPerShape[k]);
      }
    });
    std::vector<CornerPair> welds;
    for (const auto& own : weldsPerShape) welds.insert(welds.end(), own.begin(), own.end());
    // The edges of a triangle with a welded corner are new as well; the others can only have
    // lost a contact, the corner that moved.
    if (!welds.empty())
      for (const PointD& moved : WeldCornerPairs(shapes, boxes, std::move(welds),
                                                 kPieceHeightShare * tolerance, threads, newEdges))
        grid.Remove(moved);
    searched = std::move(newEdges);
  }
}

}  // namespace korvane
