#include "geometry/edge_crossings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/fixed_box.h"

namespace korvane {

namespace {

// An edge that is not horizontal, from its lower end to its upper one.
struct SweptEdge {
  double x0 = 0, x1 = 0;
  std::int64_t y0 = 0, y1 = 0;

  // Only the order of edges along a line counts, which doubles keep but where edges meet at
  // a hair's breadth of each other; an estimate need be no finer.
  double XAt(std::int64_t y) const {
    return x0 + (x1 - x0) * (static_cast<double>(y - y0) / static_cast<double>(y1 - y0));
  }
};

// A horizontal edge: the library meets the edges through its line as it walks along it.
struct LevelEdge {
  std::int64_t y = 0;
  double left = 0, right = 0;
};

void CollectEdges(OutlineRefs subjects, OutlineRefs clips, std::vector<SweptEdge>& edges,
                  std::vector<LevelEdge>& levels) {
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side)
      for (const FixedContour& contour : *outline)
        for (std::size_t k = 0; k < contour.size(); ++k) {
          const FixedPoint& a = contour[k];
          const FixedPoint& b = contour[(k + 1) % contour.size()];
          if (a.Y == b.Y) {
            if (a.X != b.X)
              levels.push_back({a.Y, static_cast<double>(std::min(a.X, b.X)),
                                static_cast<double>(std::max(a.X, b.X))});
            continue;
          }
          const FixedPoint& low = a.Y < b.Y ? a : b;
          const FixedPoint& high = a.Y < b.Y ? b : a;
          edges.push_back({static_cast<double>(low.X), static_cast<double>(high.X), low.Y, high.Y});
        }
}

std::uint64_t Pairs(std::uint64_t count) {
  return count < 2 ? 0 : count * (count - 1) / 2;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

// Where an edge's order at a foot is decided: where it meets the foot, and where edges meet
// at one point, the one that leans more to the right lies left of the other just below it,
// as the library keeps them (so that two edges crossing right at that height cross above
// it); an edge that starts there enters the library's order by where it heads.
struct FootOrder {
  double foot, order;
  bool operator<(const FootOrder& other) const {
    return foot != other.foot ? foot < other.foot : order < other.order;
  }
};

FootOrder FootOrderAt(const SweptEdge& edge, std::int64_t foot) {
  const double lean = (edge.x1 - edge.x0) / static_cast<double>(edge.y1 - edge.y0);
  return {edge.XAt(foot), edge.y0 < foot ? -lean : lean};
}

// The heads of edges that span from `from` to `to`, in their order at `from`.
std::vector<double> HeadsInFootOrder(const std::vector<SweptEdge>& edges,
                                     const std::vector<std::uint32_t>& spanning, std::int64_t from,
                                     std::int64_t to) {
  std::vector<std::pair<FootOrder, double>> ends(spanning.size());
  for (std::size_t k = 0; k < spanning.size(); ++k)
    ends[k] = {FootOrderAt(edges[spanning[k]], from), edges[spanning[k]].XAt(to)};
  std::sort(ends.begin(), ends.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<double> heads(ends.size());
  for (std::size_t k = 0; k < ends.size(); ++k) heads[k] = ends[k].second;
  return heads;
}

// Pairs of positions whose values are in the wrong order (ties are not), by merging runs of
// doubling width.
std::uint64_t Inversions(std::vector<double> order) {
  std::vector<double> merged(order.size());
  std::uint64_t inversions = 0;
  for (std::size_t width = 1; width < order.size(); width *= 2) {
    for (std::size_t start = 0; start < order.size(); start += 2 * width) {
      const std::size_t middle = std::min(start + width, order.size());
      const std::size_t end = std::min(start + 2 * width, order.size());
      std::size_t left = start, right = middle, out = start;
      while (left < middle && right < end) {
        if (order[right] < order[left]) {
          inversions += middle - left;
          merged[out++] = order[right++];
        } else {
          merged[out++] = order[left++];
        }
      }
      while (left < middle) merged[out++] = order[left++];
      while (right < end) merged[out++] = order[right++];
    }
    order.swap(merged);
  }
  return inversions;
}

// The crossings between the two heights of edges that all span both.
std::uint64_t CrossingsBetween(const std::vector<SweptEdge>& edges,
                               const std::vector<std::uint32_t>& spanning, std::int64_t from,
                               std::int64_t to) {
  return Inversions(HeadsInFootOrder(edges, spanning, from, to));
}

// Halves the scanbeam from `from` to `to` until each part holds few enough crossings or is one
// unit high, and adds the heights it halved at.
void AddStopsWithin(const std::vector<SweptEdge>& edges, const std::vector<std::uint32_t>& spanning,
                    std::int64_t from, std::int64_t to, std::vector<std::int64_t>& stops) {
  if (to - from < 2 || CrossingsBetween(edges, spanning, from, to) <= kMaxCrossingsInAScanbeam)
    return;
  const std::int64_t middle = from + (to - from) / 2;
  AddStopsWithin(edges, spanning, from, middle, stops);
  stops.push_back(middle);
  AddStopsWithin(edges, spanning, middle, to, stops);
}

// A band of height settles for a bound on its crossings at most this: no scanbeam in it holds
// too many, and a drawing of ordinary shapes settles after a few halvings, at a cost of about
// its edges' count times the halvings.
constexpr std::uint64_t kSettledBandCrossings = kMaxCrossingsInAScanbeam / 8;
// A band of this many scanbeams or fewer that does not settle is counted scanbeam by scanbeam.
constexpr std::size_t kWalkedScanbeams = 64;

// Cuts the plane into bands along y, each between two scanbeam stops, halving a band by its
// stops while what could cross in it is too much to settle for. The scanbeams of a small band
// that does not settle are counted as the library will list their crossings.
class BandSurvey {
 public:
  // Settling for bounds, or counting every scanbeam.
  BandSurvey(const std::vector<SweptEdge>& edges, const std::vector<LevelEdge>& levels,
             const std::vector<std::int64_t>& stops, std::uint64_t enough, bool settles,
             bool findsStops, CrossingSurvey& survey)
      : edges_(edges),
        levels_(levels),
        stops_(stops),
        enough_(enough),
        settles_(settles),
        findsStops_(findsStops),
        survey_(survey) {}

  // True when some band settled for its bound.
  bool Settled() const { return settled_; }

  // Stops `first` to `last`, with the edges that reach into the band and the horizontal edges
  // at its stops but the last.
  void Survey(std::size_t first, std::size_t last, const std::vector<std::uint32_t>& inside,
              const std::vector<std::uint32_t>& levelsInside) {
    if (survey_.crossings > enough_) return;
    const std::int64_t from = stops_[first], to = stops_[last];
    if (last - first <= kWalkedScanbeams) return Walk(first, last, inside, levelsInside);
    if (settles_) {
      const std::uint64_t bound = OverlappingPairs(from, to, inside, levelsInside);
      if (bound <= kSettledBandCrossings) {
        survey_.crossings = SaturatingSum(survey_.crossings, bound);
        settled_ = settled_ || bound > 0;
        return;
      }
    }
    const std::size_t middle = first + (last - first) / 2;
    const std::int64_t cut = stops_[middle];
    std::vector<std::uint32_t> low, high, lowLevels, highLevels;
    for (std::uint32_t e : inside) {
      if (edges_[e].y0 < cut) low.push_back(e);
      if (edges_[e].y1 > cut) high.push_back(e);
    }
    for (std::uint32_t l : levelsInside) (levels_[l].y < cut ? lowLevels : highLevels).push_back(l);
    Survey(first, middle, low, lowLevels);
    Survey(middle, last, high, highLevels);
  }

 private:
  // Pairs of the edges and horizontal edges of the band whose stretches along x within it
  // overlap or touch: no other pair can cross in it.
  std::uint64_t OverlappingPairs(std::int64_t from, std::int64_t to,
                                 const std::vector<std::uint32_t>& inside,
                                 const std::vector<std::uint32_t>& levelsInside) {
    stretches_.clear();
    for (std::uint32_t e : inside) {
      const SweptEdge& edge = edges_[e];
      const double a = edge.XAt(std::max(from, edge.y0)), b = edge.XAt(std::min(to, edge.y1));
      stretches_.push_back({std::min(a, b), std::max(a, b)});
    }
    for (std::uint32_t l : levelsInside) stretches_.push_back({levels_[l].left, levels_[l].right});
    std::sort(stretches_.begin(), stretches_.end());
    lefts_.resize(stretches_.size());
    for (std::size_t k = 0; k < stretches_.size(); ++k) lefts_[k] = stretches_[k].first;
    std::uint64_t pairs = 0;
    for (std::size_t k = 0; k < stretches_.size(); ++k) {
      const auto end = std::upper_bound(lefts_.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                        lefts_.end(), stretches_[k].second);
      pairs = SaturatingSum(pairs, static_cast<std::uint64_t>(end - lefts_.begin()) - k - 1);
    }
    return pairs;
  }

  // Scanbeam after scanbeam, the edges a line across it meets, in their order at its foot: the
  // order changes only where edges cross, so sorting it again by their heads costs a step for
  // each edge and each crossing. The horizontal edges at a foot cross the edges that go on
  // through their line there.
  void Walk(std::size_t first, std::size_t last, const std::vector<std::uint32_t>& inside,
            const std::vector<std::uint32_t>& levelsInside) {
    const auto firstBeam = [&](std::uint32_t e) {
      return std::max(first, static_cast<std::size_t>(
                                 std::lower_bound(stops_.begin(), stops_.end(), edges_[e].y0) -
                                 stops_.begin()));
    };
    entering_.clear();
    for (std::uint32_t e : inside) entering_.push_back({firstBeam(e), e});
    std::sort(entering_.begin(), entering_.end());
    levelsAt_.clear();
    for (std::uint32_t l : levelsInside)
      levelsAt_.push_back(
          {static_cast<std::size_t>(std::lower_bound(stops_.begin(), stops_.end(), levels_[l].y) -
                                    stops_.begin()),
           l});
    std::sort(levelsAt_.begin(), levelsAt_.end());
    active_.clear();
    heads_.clear();
    std::size_t next = 0, nextLevel = 0;
    for (std::size_t b = first; b < last; ++b) {
      const std::int64_t foot = stops_[b], head = stops_[b + 1];
      const std::size_t enteringEnd = Enter(b, foot, next);
      next = enteringEnd;
      std::uint64_t crossings = 0;
      for (; nextLevel < levelsAt_.size() && levelsAt_[nextLevel].first == b; ++nextLevel)
        crossings += Passing(foot, levels_[levelsAt_[nextLevel].second]);
      heads_.resize(active_.size());
      for (std::size_t k = 0; k < active_.size(); ++k) heads_[k] = edges_[active_[k]].XAt(head);
      std::uint64_t inBeam = 0;
      for (std::size_t k = 1; k < active_.size(); ++k) {
        const std::uint32_t edge = active_[k];
        const double atHead = heads_[k];
        std::size_t j = k;
        for (; j > 0 && heads_[j - 1] > atHead; --j) {
          active_[j] = active_[j - 1];
          heads_[j] = heads_[j - 1];
        }
        active_[j] = edge;
        heads_[j] = atHead;
        inBeam += k - j;
        if (SaturatingSum(survey_.crossings, inBeam) > enough_) break;
      }
      survey_.crossings = SaturatingSum(survey_.crossings, SaturatingSum(crossings, inBeam));
      if (survey_.crossings > enough_) return;
      if (findsStops_ && inBeam > kMaxCrossingsInAScanbeam)
        AddStopsWithin(edges_, active_, foot, head, survey_.extraStops);
    }
  }

  // Drops the edges that end at the foot and takes in those that begin at it (or at the
  // band's first stop, having begun below it), in their order there; returns the end of
  // those taken in.
  std::size_t Enter(std::size_t beam, std::int64_t foot, std::size_t next) {
    staying_.clear();
    stayingFeet_.clear();
    for (std::size_t k = 0; k < active_.size(); ++k)
      if (edges_[active_[k]].y1 > foot) {
        staying_.push_back(active_[k]);
        stayingFeet_.push_back({heads_[k], 0});
      }
    starting_.clear();
    for (; next < entering_.size() && entering_[next].first == beam; ++next)
      starting_.push_back(
          {FootOrderAt(edges_[entering_[next].second], foot), entering_[next].second});
    std::sort(starting_.begin(), starting_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    active_.clear();
    feet_.clear();
    std::size_t s = 0, n = 0;
    while (s < staying_.size() || n < starting_.size()) {
      bool takeNew = s == staying_.size();
      if (!takeNew && n < starting_.size()) {
        const FootOrder& order = starting_[n].first;
        takeNew = order.foot < stayingFeet_[s].foot ||
                  (order.foot == stayingFeet_[s].foot &&
                   order.order < FootOrderAt(edges_[staying_[s]], foot).order);
      }
      if (takeNew) {
        feet_.push_back(starting_[n].first.foot);
        active_.push_back(starting_[n++].second);
      } else {
        feet_.push_back(stayingFeet_[s].foot);
        active_.push_back(staying_[s++]);
      }
    }
    return next;
  }

  // The edges that go on through the horizontal edge's line, between its ends.
  std::uint64_t Passing(std::int64_t foot, const LevelEdge& level) const {
    std::uint64_t count = 0;
    const auto from = std::upper_bound(feet_.begin(), feet_.end(), level.left);
    for (auto at = from; at != feet_.end() && *at < level.right; ++at)
      if (edges_[active_[static_cast<std::size_t>(at - feet_.begin())]].y0 < foot) ++count;
    return count;
  }

  const std::vector<SweptEdge>& edges_;
  const std::vector<LevelEdge>& levels_;
  const std::vector<std::int64_t>& stops_;
  const std::uint64_t enough_;
  const bool settles_, findsStops_;
  bool settled_ = false;
  CrossingSurvey& survey_;
  std::vector<std::pair<double, double>> stretches_;
  std::vector<double> lefts_, heads_, feet_;
  std::vector<std::pair<std::size_t, std::uint32_t>> entering_, levelsAt_;
  std::vector<std::uint32_t> active_, staying_;
  std::vector<FootOrder> stayingFeet_;
  std::vector<std::pair<FootOrder, std::uint32_t>> starting_;
};

// Bounds found without sorting: the plane in a grid of cells, each edge in every cell it
// meets. Two edges cross only in a cell both meet, so the pairs of each cell's edges bound the
// crossings there, and those of the rows a scanbeam reaches bound the scanbeam's.
struct GridBound {
  std::uint64_t crossings = 0;
  std::uint64_t mostInAScanbeam = 0;
};

// About this many edges a cell, so that a drawing of short edges spread over its box settles
// here in a time in proportion to its edges.
constexpr double kEdgesPerCell = 8;
constexpr std::size_t kMaxGridSide = 1024;

// The grid's cells, each edge in every cell it meets.
class EdgeGrid {
 public:
  EdgeGrid(const FixedBox& box, std::size_t edges)
      : side_(std::clamp<std::size_t>(
            static_cast<std::size_t>(std::sqrt(static_cast<double>(edges) / kEdgesPerCell)), 1,
            kMaxGridSide)),
        minX_(static_cast<double>(box.minX)),
        minY_(static_cast<double>(box.minY)),
        width_(std::max(1.0, (static_cast<double>(box.maxX) - minX_) / static_cast<double>(side_))),
        height_(
            std::max(1.0, (static_cast<double>(box.maxY) - minY_) / static_cast<double>(side_))),
        perWidth_(1 / width_),
        perHeight_(1 / height_),
        cells_(side_ * side_, 0),
        holdsStop_(side_, 0) {}

  std::size_t Column(double x) const { return Clamped((x - minX_) * perWidth_); }
  std::size_t Row(double y) const { return Clamped((y - minY_) * perHeight_); }

  void AddContour(const FixedContour& contour) {
    const std::size_t count = contour.size();
    if (count == 0) return;
    const std::size_t firstRow = Row(static_cast<double>(contour[0].Y));
    const std::size_t firstColumn = Column(static_cast<double>(contour[0].X));
    std::size_t row = firstRow, column = firstColumn;
    for (std::size_t k = 0; k < count; ++k) {
      const bool last = k + 1 == count;
      const FixedPoint& next = contour[last ? 0 : k + 1];
      const std::size_t nextRow = last ? firstRow : Row(static_cast<double>(next.Y));
      const std::size_t nextColumn = last ? firstColumn : Column(static_cast<double>(next.X));
      holdsStop_[row] = 1;
      // Most edges of a drawing lie in one cell.
      if (row == nextRow && column == nextColumn)
        ++cells_[row * side_ + column];
      else
        AddAcross(contour[k], next);
      row = nextRow;
      column = nextColumn;
    }
  }

  GridBound Bound() const {
    GridBound bound;
    std::vector<std::uint64_t> rowPairs(side_, 0);
    for (std::size_t r = 0; r < side_; ++r)
      for (std::size_t c = 0; c < side_; ++c)
        rowPairs[r] = SaturatingSum(rowPairs[r], Pairs(cells_[r * side_ + c]));
    // A scanbeam runs between the rows of two stops next to each other, or within one row.
    std::uint64_t sinceStop = 0;
    bool stopSeen = false;
    for (std::size_t r = 0; r < side_; ++r) {
      bound.crossings = SaturatingSum(bound.crossings, rowPairs[r]);
      if (!stopSeen) {
        stopSeen = holdsStop_[r];
        sinceStop = rowPairs[r];
        continue;
      }
      sinceStop = SaturatingSum(sinceStop, rowPairs[r]);
      bound.mostInAScanbeam = std::max(bound.mostInAScanbeam, sinceStop);
      if (holdsStop_[r]) sinceStop = rowPairs[r];
    }
    bound.mostInAScanbeam = std::max(bound.mostInAScanbeam, sinceStop);
    return bound;
  }

 private:
  std::size_t Clamped(double cell) const {
    return cell <= 0 ? 0 : std::min(side_ - 1, static_cast<std::size_t>(cell));
  }

  // An edge through several cells: its stretch along x in each row it reaches.
  void AddAcross(const FixedPoint& a, const FixedPoint& b) {
    const double ax = static_cast<double>(a.X), ay = static_cast<double>(a.Y);
    const double bx = static_cast<double>(b.X), by = static_cast<double>(b.Y);
    if (a.Y == b.Y) return AddStretch(Row(ay), std::min(ax, bx), std::max(ax, bx));
    const double y0 = std::min(ay, by), y1 = std::max(ay, by);
    const double x0 = ay < by ? ax : bx, lean = (ay < by ? bx - ax : ax - bx) / (y1 - y0);
    for (std::size_t r = Row(y0), last = Row(y1); r <= last; ++r) {
      const double from = std::max(y0, minY_ + static_cast<double>(r) * height_);
      const double to = std::max(from, std::min(y1, minY_ + static_cast<double>(r + 1) * height_));
      const double p = x0 + lean * (from - y0), q = x0 + lean * (to - y0);
      AddStretch(r, std::min(p, q), std::max(p, q));
    }
  }

  // A hair wider than the edge, so that rounding never leaves out a cell it meets.
  void AddStretch(std::size_t row, double left, double right) {
    const double margin = width_ * 1e-6;
    for (std::size_t c = Column(left - margin), last = Column(right + margin); c <= last; ++c)
      ++cells_[row * side_ + c];
  }

  const std::size_t side_;
  const double minX_, minY_, width_, height_, perWidth_, perHeight_;
  std::vector<std::uint32_t> cells_;
  std::vector<char> holdsStop_;
};

GridBound BoundByGrid(OutlineRefs subjects, OutlineRefs clips, std::size_t points) {
  FixedBox box;
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side) box = Union(box, BoundingBox(*outline));
  EdgeGrid grid(box, points);
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side)
      for (const FixedContour& contour : *outline) grid.AddContour(contour);
  return grid.Bound();
}

}  // namespace

CrossingSurvey SurveyCrossings(OutlineRefs subjects, OutlineRefs clips, std::uint64_t enough,
                               SweepStops findStops) {
  CrossingSurvey survey;
  std::size_t points = 0;
  for (OutlineRefs side : {subjects, clips})
    for (const FixedOutline* outline : side) points += VertexCount(*outline);
  // No two edges cross twice, so fewer pairs than either bound need no count.
  survey.crossings = Pairs(points);
  if (survey.crossings <= std::min(enough, kMaxCrossingsInAScanbeam)) return survey;

  const GridBound grid = BoundByGrid(subjects, clips, points);
  survey.crossings = grid.crossings;
  if (grid.crossings <= enough && grid.mostInAScanbeam <= kMaxCrossingsInAScanbeam) return survey;

  std::vector<SweptEdge> edges;
  std::vector<LevelEdge> levels;
  CollectEdges(subjects, clips, edges, levels);
  std::vector<std::int64_t> stops;
  stops.reserve(2 * edges.size() + levels.size());
  for (const SweptEdge& edge : edges) {
    stops.push_back(edge.y0);
    stops.push_back(edge.y1);
  }
  for (const LevelEdge& level : levels) stops.push_back(level.y);
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  survey.crossings = 0;
  if (stops.size() < 2) return survey;
  std::vector<std::uint32_t> inside(edges.size()), levelsInside;
  for (std::uint32_t k = 0; k < inside.size(); ++k) inside[k] = k;
  // Horizontal edges at the top stop have nothing passing through their line.
  for (std::uint32_t k = 0; k < levels.size(); ++k)
    if (levels[k].y < stops.back()) levelsInside.push_back(k);
  const bool findsStops = findStops == SweepStops::kFind;
  BandSurvey bounded(edges, levels, stops, enough, true, findsStops, survey);
  bounded.Survey(0, stops.size() - 1, inside, levelsInside);
  if (survey.crossings <= enough || !bounded.Settled()) return survey;
  // Past the bound on bounds alone: counted again, every scanbeam, before a refusal.
  survey = CrossingSurvey();
  BandSurvey(edges, levels, stops, enough, false, findsStops, survey)
      .Survey(0, stops.size() - 1, inside, levelsInside);
  return survey;
}

void AddSweepStops(const std::vector<std::int64_t>& heights, const FixedBox& box,
                   FixedOutline& pair) {
  pair.clear();
  if (heights.empty()) return;
  // Three units wide, beside the box on whichever side the library's range has room.
  const std::int64_t left = box.maxX <= kFixedLimit - 4 ? box.maxX + 1 : box.minX - 4;
  FixedContour contour;
  contour.reserve(heights.size() + 2);
  contour.emplace_back(left, heights.front() - 1);
  for (std::size_t k = 0; k < heights.size(); ++k)
    contour.emplace_back(left + 2 + static_cast<std::int64_t>(k % 2), heights[k]);
  contour.emplace_back(left, heights.back() + 1);
  pair.push_back(contour);
  pair.emplace_back(contour.rbegin(), contour.rend());
}

}  // namespace korvane
