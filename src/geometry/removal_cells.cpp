#include "geometry/removal_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <numeric>
#include <system_error>
#include <utility>

#include "geometry/fixed_box.h"
#include "geometry/outline_pieces.h"

namespace korvane {

namespace {

// A split is made only when its larger side, with the points the split adds to it, keeps at
// most this fraction of the points, so a cell is split a few dozen times at most.
constexpr std::size_t kShrinkNumerator = 7, kShrinkDenominator = 8;
// Splits may add this many points for each point of the drawing before the cells left stay as
// they are: edges that run long through dense places are crossed by many cell sides.
constexpr std::size_t kAddedPointsPerPoint = 4;

struct Part {
  std::size_t owner;
  FixedOutline outline;
  FixedBox box;
};

std::size_t VertexCount(const FixedOutline& outline) {
  std::size_t count = 0;
  for (const FixedContour& contour : outline) count += contour.size();
  return count;
}

// Normals of cut lines: small enough that a line passes through a grid point every few units,
// many enough that one runs within a few degrees of any direction.
constexpr std::int64_t kLargestNormalPart = 8;

struct SplitPlan {
  GridLine line;
  std::size_t cost = 0;  // points on the larger side and the crossings it gains
  std::size_t crossings = 0;
};

double MainDirection(const std::vector<Part>& parts) {
  EdgeMoments moments;
  for (const Part& part : parts) moments.Add(part.outline);
  return moments.MainDirection();
}

// The normal of small coprime parts nearest to the normal of a line in the given direction.
GridLine NormalAcross(double direction) {
  const double wantX = -std::sin(direction), wantY = std::cos(direction);
  GridLine best;
  double bestFit = -1;
  for (std::int64_t a = -kLargestNormalPart; a <= kLargestNormalPart; ++a)
    for (std::int64_t b = 0; b <= kLargestNormalPart; ++b) {
      if (std::gcd(a, b) != 1 || (b == 0 && a != 1)) continue;
      const double length = std::hypot(static_cast<double>(a), static_cast<double>(b));
      const double fit =
          std::abs(wantX * static_cast<double>(a) + wantY * static_cast<double>(b)) / length;
      if (fit > bestFit) {
        bestFit = fit;
        best.normalX = a;
        best.normalY = b;
      }
    }
  return best;
}

// The line with the given normal through the median of the points, with the points at the
// median on whichever side leaves the two closer in size, and what it costs.
SplitPlan PlanSplit(const std::vector<Part>& parts, std::size_t count, GridLine line,
                    std::vector<__int128>& values) {
  values.clear();
  for (const Part& part : parts)
    for (const FixedContour& contour : part.outline)
      for (const FixedPoint& point : contour) values.push_back(line.Along(point));
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(count / 2);
  std::nth_element(values.begin(), middle, values.end());
  const __int128 median = *middle;
  std::size_t below = 0, equal = 0;
  for (__int128 value : values) {
    below += value < median;
    equal += value == median;
  }
  const auto larger = [count](std::size_t low) { return std::max(low, count - low); };
  const bool equalLow = larger(below + equal) <= larger(below);
  line.offset = equalLow ? median : median - 1;
  SplitPlan plan{line, count, 0};
  const std::size_t low = equalLow ? below + equal : below;
  if (low == 0 || low == count) return plan;
  for (const Part& part : parts)
    for (const FixedContour& contour : part.outline)
      for (std::size_t k = 0; k < contour.size(); ++k)
        plan.crossings += (line.Along(contour[k]) > line.offset) !=
                          (line.Along(contour[(k + 1) % contour.size()]) > line.offset);
  plan.cost = larger(low) + plan.crossings;
  return plan;
}

// The least and the greatest value of Along over a box.
std::pair<__int128, __int128> AlongRange(const GridLine& line, const FixedBox& box) {
  const __int128 x1 = static_cast<__int128>(line.normalX) * box.minX;
  const __int128 x2 = static_cast<__int128>(line.normalX) * box.maxX;
  const __int128 y1 = static_cast<__int128>(line.normalY) * box.minY;
  const __int128 y2 = static_cast<__int128>(line.normalY) * box.maxY;
  return {std::min(x1, x2) + std::min(y1, y2), std::max(x1, x2) + std::max(y1, y2)};
}

void Push(std::vector<Part>& side, std::size_t owner, FixedOutline outline) {
  if (outline.empty()) return;
  const FixedBox box = BoundingBox(outline);
  side.push_back(Part{owner, std::move(outline), box});
}

// Parts wholly on one side go there as they are; the others are split along the line.
void SplitParts(std::vector<Part>& parts, const GridLine& line, std::vector<Part>& low,
                std::vector<Part>& high) {
  for (Part& part : parts) {
    const auto [least, greatest] = AlongRange(line, part.box);
    if (greatest <= line.offset) {
      low.push_back(std::move(part));
    } else if (least > line.offset) {
      high.push_back(std::move(part));
    } else {
      FixedOutline lowSide, highSide;
      SplitAlongGridLine(part.outline, line, lowSide, highSide);
      Push(low, part.owner, std::move(lowSide));
      Push(high, part.owner, std::move(highSide));
    }
  }
  parts.clear();
  parts.shrink_to_fit();
}

std::size_t PointCount(const std::vector<Part>& parts) {
  std::size_t count = 0;
  for (const Part& part : parts) count += VertexCount(part.outline);
  return count;
}

// The points a cell's splits may still add are shared between its two halves by their points,
// so that no corner of the drawing spends what the others need.
// Halves of a cell this large are made on threads of their own, down to a few levels: the
// first splits each pass over most of the drawing's points.
constexpr std::size_t kPointsForOwnThread = 1 << 16;
constexpr unsigned kThreadsPerSplit = 2;

void BuildCells(std::vector<Part> parts, std::size_t addedBudget, unsigned threads,
                std::vector<RemovalCell>& cells) {
  if (parts.empty()) return;
  const std::size_t count = PointCount(parts);
  SplitPlan plan;
  // A part alone in its cell is cut against nothing; it may be as long as it is.
  const bool split = count > kCellVertices && parts.size() > 1;
  if (split) {
    std::vector<__int128> values;
    plan = PlanSplit(parts, count, GridLine{1, 0, 0}, values);
    const auto consider = [&](const SplitPlan& other) {
      if (other.cost < plan.cost) plan = other;
    };
    consider(PlanSplit(parts, count, GridLine{0, 1, 0}, values));
    const GridLine along = NormalAcross(MainDirection(parts));
    if (along.normalX != 0 && along.normalY != 0) consider(PlanSplit(parts, count, along, values));
  }
  if (!split || plan.cost * kShrinkDenominator > count * kShrinkNumerator ||
      2 * plan.crossings > addedBudget) {
    RemovalCell& cell = cells.emplace_back();
    for (Part& part : parts) {
      cell.owners.push_back(part.owner);
      cell.parts.push_back(std::move(part.outline));
    }
    return;
  }
  addedBudget -= 2 * plan.crossings;
  std::vector<Part> low, high;
  SplitParts(parts, plan.line, low, high);
  const std::size_t lowPoints = PointCount(low), highPoints = PointCount(high);
  const std::size_t lowBudget =
      static_cast<std::size_t>(static_cast<unsigned __int128>(addedBudget) * lowPoints /
                               std::max<std::size_t>(lowPoints + highPoints, 1));
  const std::size_t highBudget = addedBudget - lowBudget;
  if (threads < kThreadsPerSplit || lowPoints < kPointsForOwnThread) {
    BuildCells(std::move(low), lowBudget, threads, cells);
    BuildCells(std::move(high), highBudget, threads, cells);
    return;
  }
  // The low half's cells come first whichever half is done first.
  std::vector<RemovalCell> highCells;
  const unsigned half = threads / kThreadsPerSplit;
  std::future<void> lowHalf;
  try {
    lowHalf = std::async(std::launch::async, [&, lowBudget, half] {
      BuildCells(std::move(low), lowBudget, half, cells);
    });
  } catch (const std::system_error&) {
    // no thread to be had: the halves one after the other
    BuildCells(std::move(low), lowBudget, 1, cells);
  }
  try {
    BuildCells(std::move(high), highBudget, threads - half, highCells);
  } catch (...) {
    if (lowHalf.valid()) lowHalf.wait();
    throw;
  }
  if (lowHalf.valid()) lowHalf.get();
  for (RemovalCell& cell : highCells) cells.push_back(std::move(cell));
}

}  // namespace

bool IsLongOutline(const FixedOutline& outline) {
  return VertexCount(outline) > kLongOutlineVertices;
}

bool IsLongOutline(const Outline& outline) {
  std::size_t count = 0;
  for (const Contour& contour : outline) count += contour.size();
  return count > kLongOutlineVertices;
}

std::vector<RemovalCell> CutIntoRemovalCells(std::vector<FixedOutline> outlines,
                                             unsigned threadCount) {
  std::vector<Part> parts;
  std::size_t points = 0;
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    points += VertexCount(outlines[k]);
    Push(parts, k, std::move(outlines[k]));
  }
  outlines.clear();
  std::vector<RemovalCell> cells;
  BuildCells(std::move(parts), points * kAddedPointsPerPoint, threadCount, cells);
  return cells;
}

}  // namespace korvane
