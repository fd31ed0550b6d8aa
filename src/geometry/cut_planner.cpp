#include "geometry/cut_planner.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvane {

namespace {

constexpr std::size_t kShrinkNumerator = 7, kShrinkDenominator = 8;

// A cut in any direction is given by a normal of about this length, so that it follows that
// direction to a millionth of a radian.
constexpr double kLongNormalLength = 1 << 20;
// Normals through grid points: small enough that a line passes through a grid point every few
// units, many enough that one runs within a few degrees of any direction.
constexpr std::int64_t kLargestNormalPart = 8;

// The normal of small coprime parts nearest to the normal of a line in the given direction.
CutLine LineThroughGridPointsAcross(double direction) {
  const double wantX = -std::sin(direction), wantY = std::cos(direction);
  CutLine best;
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

// The line across the outlines' main direction; false when that is a direction of the grid,
// which is tried anyway.
bool MainDirectionLine(OutlineRefs outlines, CutNormals normals, CutLine& line) {
  EdgeMoments moments;
  for (const FixedOutline* outline : outlines) moments.Add(*outline);
  const double direction = moments.MainDirection();
  if (normals == CutNormals::kThroughGridPoints) {
    line = LineThroughGridPointsAcross(direction);
    line.onGridPoints = true;
  } else {
    line.normalX = std::llround(-std::sin(direction) * kLongNormalLength);
    line.normalY = std::llround(std::cos(direction) * kLongNormalLength);
  }
  return line.normalX != 0 && line.normalY != 0;
}

// The cut along the line's normal through the median of the points, with the points at the
// median on whichever side leaves the two closer in size, and what it costs. A cut that leaves
// a side empty costs all the points, which no cut is worth.
CutPlan PlanCut(OutlineRefs outlines, std::size_t points, CutLine line,
                std::vector<WideAlong>& along) {
  along.clear();
  for (const FixedOutline* outline : outlines)
    for (const FixedContour& contour : *outline)
      for (const FixedPoint& point : contour) along.push_back(line.Along(point));
  const auto middle = along.begin() + static_cast<std::ptrdiff_t>(points / 2);
  std::nth_element(along.begin(), middle, along.end());
  const WideAlong median = *middle;
  std::size_t below = 0, at = 0;
  for (WideAlong value : along) {
    below += value < median;
    at += value == median;
  }
  const auto larger = [points](std::size_t low) { return std::max(low, points - low); };
  const bool medianLow = larger(below + at) <= larger(below);
  line.offset = medianLow ? median : median - 1;
  CutPlan plan{line, points, 0};
  const std::size_t low = medianLow ? below + at : below;
  if (low == 0 || low == points) return plan;
  for (const FixedOutline* outline : outlines)
    for (const FixedContour& contour : *outline)
      for (std::size_t k = 0; k < contour.size(); ++k)
        plan.crossings += line.High(contour[k]) != line.High(contour[(k + 1) % contour.size()]);
  plan.cost = larger(low) + plan.crossings;
  return plan;
}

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

CutPlan ChooseCut(OutlineRefs outlines, std::size_t points, CutNormals normals,
                  std::vector<WideAlong>& along) {
  CutLine line;
  line.onGridPoints = normals == CutNormals::kThroughGridPoints;
  CutPlan best = PlanCut(outlines, points, line, along);
  const auto consider = [&](const CutPlan& plan) {
    if (plan.cost < best.cost) best = plan;
  };
  line.normalX = 0;
  line.normalY = 1;
  consider(PlanCut(outlines, points, line, along));
  CutLine across;
  if (MainDirectionLine(outlines, normals, across))
    consider(PlanCut(outlines, points, across, along));
  return best;
}

bool WorthCutting(const CutPlan& plan, std::size_t points, std::size_t addedBudget) {
  return plan.cost * kShrinkDenominator <= points * kShrinkNumerator &&
         2 * plan.crossings <= addedBudget;
}

}  // namespace korvane
