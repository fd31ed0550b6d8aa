// Cutting outlines along the cells' lines: every point keeps its winding, every part stays on
// its side, and the cells share out every shape's area.
#include "geometry/removal_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/outline_pieces.h"
#include "support/outline_measures.h"

namespace korvane {
namespace {

constexpr double kUnit = 100000;  // one drawing unit on the grid

FixedContour Square(double x, double y, double side, bool clockwise = false) {
  FixedContour square = {FixedPoint(x * kUnit, y * kUnit),
                         FixedPoint((x + side) * kUnit, y * kUnit),
                         FixedPoint((x + side) * kUnit, (y + side) * kUnit),
                         FixedPoint(x * kUnit, (y + side) * kUnit)};
  if (clockwise) std::reverse(square.begin(), square.end());
  return square;
}

// A ring of spokes wound the given number of times: winding `turns` inside the inner radius.
FixedContour WavyRing(int points, int turns) {
  FixedContour ring;
  for (int k = 0; k < points * turns; ++k) {
    const double angle = 2 * 3.14159265358979 * k / points, radius = k % 2 == 0 ? 10 : 9;
    ring.push_back(FixedPoint(std::llround((10 + radius * std::cos(angle)) * kUnit),
                              std::llround((10 + radius * std::sin(angle)) * kUnit)));
  }
  return ring;
}

using test::FilledArea;
using test::Perimeter;

struct OutlineCase {
  const char* name;
  FixedOutline outline;
};

std::vector<OutlineCase> Outlines() {
  return {
      {"two squares turning the same way", {Square(0, 0, 10), Square(4, 3, 10)}},
      {"a square with a hole", {Square(0, 0, 10), Square(2, 2, 5, true)}},
      {"a figure of eight",
       {{FixedPoint(0, 0), FixedPoint(10 * kUnit, 10 * kUnit), FixedPoint(10 * kUnit, 0),
         FixedPoint(0, 10 * kUnit)}}},
      {"a wavy ring wound twice", {WavyRing(400, 2)}},
  };
}

// Lines through grid points, as the cells are cut by.
const CutLine kLines[] = {
    {1, 0, 5 * 100000, true},      {0, 1, 7 * 100000 + 3, true},    {1, 1, 11 * 100000, true},
    {3, -2, 2 * 100000 + 1, true}, {16, -15, 6 * 100000 + 7, true},
};

TEST(SplitAlongLine, KeepsEveryWindingAndEachSideOnItsSide) {
  for (const OutlineCase& c : Outlines())
    for (const CutLine& line : kLines) {
      FixedOutline low, high;
      SplitAlongLine(c.outline, line, low, high);
      for (const FixedContour& contour : low)
        for (const FixedPoint& point : contour) ASSERT_LE(line.Along(point), line.offset) << c.name;
      for (const FixedContour& contour : high)
        for (const FixedPoint& point : contour) ASSERT_GE(line.Along(point), line.offset) << c.name;
      // A crossing may move to the line's nearest grid point, at most half the normal's length
      // away; the sides' areas may differ from the whole's by a strip that wide along its edges.
      const double allowed = Perimeter(c.outline) * 12 + 1;
      for (auto rule : {ClipperLib::pftNonZero, ClipperLib::pftEvenOdd})
        EXPECT_NEAR(FilledArea(low, rule) + FilledArea(high, rule), FilledArea(c.outline, rule),
                    allowed)
            << c.name << ", line " << line.normalX << "," << line.normalY
            << (rule == ClipperLib::pftNonZero ? ", nonzero" : ", odd");
    }
}

TEST(CutIntoRemovalCells, SharesOutEveryShapesAreaAmongCellsInPainterOrder) {
  const std::vector<FixedOutline> outlines = {
      {Square(-1, -1, 22)}, {WavyRing(3000, 1)}, {WavyRing(2500, 2)}, {Square(5, 5, 3)}};
  const std::vector<RemovalCell> cells = CutIntoRemovalCells(outlines, 1);
  EXPECT_GT(cells.size(), 4u);
  std::vector<FixedOutline> gathered(outlines.size());
  for (const RemovalCell& cell : cells) {
    ASSERT_EQ(cell.owners.size(), cell.parts.size());
    for (std::size_t k = 0; k < cell.parts.size(); ++k) {
      if (k > 0) {
        EXPECT_LT(cell.owners[k - 1], cell.owners[k]);
      }
      // Parts of one shape in different cells share no area, so their areas add up.
      for (const FixedContour& contour : cell.parts[k]) gathered[cell.owners[k]].push_back(contour);
    }
  }
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    double parts = 0;
    for (const RemovalCell& cell : cells)
      for (std::size_t k = 0; k < cell.parts.size(); ++k)
        if (cell.owners[k] == i) parts += FilledArea(cell.parts[k], ClipperLib::pftNonZero);
    const double whole = FilledArea(outlines[i], ClipperLib::pftNonZero);
    EXPECT_NEAR(parts, whole, Perimeter(outlines[i]) * 12 + 1) << "shape " << i;
    EXPECT_NEAR(FilledArea(gathered[i], ClipperLib::pftNonZero), whole,
                Perimeter(outlines[i]) * 12 + 1)
        << "shape " << i;
  }
}

// Large drawings are split on several threads at first; the cells must not depend on it.
TEST(CutIntoRemovalCells, GivesTheSameCellsOnAnyNumberOfThreads) {
  const std::vector<FixedOutline> outlines = {
      {Square(-1, -1, 22)}, {WavyRing(150000, 1)}, {Square(5, 5, 3)}, {WavyRing(40000, 2)}};
  const std::vector<RemovalCell> single = CutIntoRemovalCells(outlines, 1);
  for (unsigned threads : {2u, 5u, 16u}) {
    const std::vector<RemovalCell> parallel = CutIntoRemovalCells(outlines, threads);
    ASSERT_EQ(parallel.size(), single.size()) << threads << " threads";
    for (std::size_t c = 0; c < single.size(); ++c) {
      EXPECT_EQ(parallel[c].owners, single[c].owners) << "cell " << c;
      EXPECT_EQ(parallel[c].parts, single[c].parts) << "cell " << c;
    }
  }
}

}  // namespace
}  // namespace korvane
