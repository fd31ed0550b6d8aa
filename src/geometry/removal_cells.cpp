#include "geometry/removal_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

#include "geometry/cut_planner.h"
#include "geometry/fixed_box.h"
#include "geometry/outline_pieces.h"
#include "geometry/worker_pool.h"

namespace korvane {

namespace {

// Splits may add this many points for each point of the drawing before the cells left stay as
// they are: edges that run long through dense places are crossed by many cell sides.
constexpr std::size_t kAddedPointsPerPoint = 4;

struct Part {
  std::size_t owner;
  FixedOutline outline;
  FixedBox box;
};

// The cut through the parts' points, all of them alike.
CutPlan ChooseSplit(const std::vector<Part>& parts, std::size_t count) {
  std::vector<const FixedOutline*> outlines;
  outlines.reserve(parts.size());
  for (const Part& part : parts) outlines.push_back(&part.outline);
  std::vector<WideAlong> along;
  return ChooseCut(outlines, count, CutNormals::kThroughGridPoints, along);
}

// The least and the greatest value of Along over a box.
std::pair<WideAlong, WideAlong> AlongRange(const CutLine& line, const FixedBox& box) {
  const WideAlong x1 = static_cast<WideAlong>(line.normalX) * box.minX;
  const WideAlong x2 = static_cast<WideAlong>(line.normalX) * box.maxX;
  const WideAlong y1 = static_cast<WideAlong>(line.normalY) * box.minY;
  const WideAlong y2 = static_cast<WideAlong>(line.normalY) * box.maxY;
  return {std::min(x1, x2) + std::min(y1, y2), std::max(x1, x2) + std::max(y1, y2)};
}

void Push(std::vector<Part>& side, std::size_t owner, FixedOutline outline) {
  if (outline.empty()) return;
  const FixedBox box = BoundingBox(outline);
  side.push_back(Part{owner, std::move(outline), box});
}

// Parts wholly on one side go there as they are; the others are split along the line.
void SplitParts(std::vector<Part>& parts, const CutLine& line, std::vector<Part>& low,
                std::vector<Part>& high) {
  for (Part& part : parts) {
    const auto [least, greatest] = AlongRange(line, part.box);
    if (greatest <= line.offset) {
      low.push_back(std::move(part));
    } else if (least > line.offset) {
      high.push_back(std::move(part));
    } else {
      FixedOutline lowSide, highSide;
      SplitAlongLine(part.outline, line, lowSide, highSide);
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
  // A part alone in its cell is cut against nothing; it may be as long as it is.
  const bool split = count > kCellVertices && parts.size() > 1;
  CutPlan plan;
  if (split) plan = ChooseSplit(parts, count);
  if (!split || !WorthCutting(plan, count, addedBudget)) {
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
  {
    // Waited for before the halves go, also when the high half fails.
    BesideTask lowHalf(
        [&, lowBudget, half] { BuildCells(std::move(low), lowBudget, half, cells); });
    BuildCells(std::move(high), highBudget, threads - half, highCells);
    lowHalf.Wait();
  }
  for (RemovalCell& cell : highCells) cells.push_back(std::move(cell));
}

}  // namespace

bool IsLongOutline(const FixedOutline& outline) {
  return VertexCount(outline) > kLongOutlineVertices;
}

bool IsLongOutline(const Outline& outline) {
  return VertexCount(outline) > kLongOutlineVertices;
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
