#include "geometry/opposed_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/clipping.h"
#include "geometry/sweep_frames.h"
#include "support/coverage_checker.h"

namespace korvane {
namespace {

constexpr std::int64_t kUnit = static_cast<std::int64_t>(kFixedScale);

// Right triangles on one base line, each shifted by `shift`, turning alternately one way
// and the other, taken through the matrix [xx xy; yx yy].
FixedOutline AlternateTriangles(int count, std::int64_t shift, int xx = 1, int xy = 0, int yx = 0,
                                int yy = 1) {
  const auto point = [&](std::int64_t x, std::int64_t y) {
    return FixedPoint(xx * x + xy * y, yx * x + yy * y);
  };
  FixedOutline outline;
  for (int k = 0; k < count; ++k) {
    const std::int64_t x = k * shift, side = 10 * kUnit;
    if (k % 2 == 0)
      outline.push_back({point(x, 0), point(x + side, 0), point(x, side)});
    else
      outline.push_back({point(x, 0), point(x + side, side), point(x + side, 0)});
  }
  return outline;
}

Outline InUnits(const FixedOutline& fixed) {
  Outline outline;
  for (const FixedContour& contour : fixed) {
    Contour& copy = outline.emplace_back();
    for (const FixedPoint& point : contour)
      copy.push_back({static_cast<double>(point.X), static_cast<double>(point.Y)});
  }
  return outline;
}

// Points a fraction of a unit beside every corner, where the windings of thin pieces differ.
std::vector<PointD> PointsBesideCorners(const FixedOutline& outline) {
  std::vector<PointD> points;
  for (const FixedContour& contour : outline)
    for (const FixedPoint& corner : contour)
      for (const auto& [dx, dy] : {std::pair{0.37, 0.61},
                                   {-0.59, 0.29},
                                   {0.43, -0.71},
                                   {-0.31, -0.53},
                                   {3.37, 1.61},
                                   {-7.59, 2.29}})
        points.push_back({static_cast<double>(corner.X) + dx, static_cast<double>(corner.Y) + dy});
  return points;
}

// The merged contours wind around each point as the source does, use only its points, and
// leave no line with edges running both ways over each other.
void ExpectSameWindingWithoutOpposedEdges(const FixedOutline& source, const FixedOutline& merged,
                                          const std::string& name) {
  const Outline before = InUnits(source), after = InUnits(merged);
  for (const PointD& point : PointsBesideCorners(source))
    ASSERT_EQ(test::WindingNumber(before, point), test::WindingNumber(after, point))
        << name << " at " << point.x << "," << point.y;
  std::set<std::tuple<std::int64_t, std::int64_t>> corners;
  for (const FixedContour& contour : source)
    for (const FixedPoint& point : contour) corners.insert({point.X, point.Y});
  for (const FixedContour& contour : merged)
    for (const FixedPoint& point : contour)
      EXPECT_TRUE(corners.count({point.X, point.Y})) << name << ": a new corner";
  FixedOutline again;
  EXPECT_FALSE(MergeOpposedEdges({&merged}, again)) << name;
}

TEST(OpposedEdges, SumsEachLineWhereEdgesRunBothWaysOverEachOther) {
  const FixedContour square = {{0, 0}, {kUnit, 0}, {kUnit, kUnit}, {0, kUnit}};
  FixedContour reversed = square;
  std::reverse(reversed.begin(), reversed.end());
  // Two triangles of one square, each turning its own way: their common diagonal cancels only
  // where it is crossed the same way twice, so here it is kept twice the one way.
  const FixedOutline halves = {{{0, 0}, {kUnit, 0}, {kUnit, kUnit}},
                               {{0, 0}, {kUnit, kUnit}, {0, kUnit}}};
  struct Case {
    std::string name;
    FixedOutline outline;
  };
  const std::vector<Case> cases = {
      {"alternate triangles on one base line", AlternateTriangles(100, 10)},
      {"the same standing on an upright line", AlternateTriangles(100, 10, 0, 1, 1, 0)},
      {"the same along the rising diagonal", AlternateTriangles(100, 10, 1, 0, 1, 1)},
      {"the same along a line of slope 3/2", AlternateTriangles(60, 20, 2, 0, 3, 2)},
      {"a square and its reverse", {square, reversed}},
      {"a square, its reverse and a square apart",
       {square, {{5 * kUnit, 0}, {6 * kUnit, 0}, {6 * kUnit, kUnit}}, reversed}},
      {"halves of a square beside the pile",
       [&] {
         FixedOutline outline = AlternateTriangles(40, 10);
         outline.insert(outline.end(), halves.begin(), halves.end());
         return outline;
       }()},
  };
  for (const Case& c : cases) {
    FixedOutline merged;
    ASSERT_TRUE(MergeOpposedEdges({&c.outline}, merged)) << c.name;
    ExpectSameWindingWithoutOpposedEdges(c.outline, merged, c.name);
  }
  // Contours with no edge on a summed line come first, whole and in their order.
  FixedOutline merged;
  const FixedContour apart = {{5 * kUnit, kUnit}, {6 * kUnit, kUnit}, {6 * kUnit, 2 * kUnit}};
  const FixedContour above = {{0, 20 * kUnit}, {kUnit, 20 * kUnit}, {0, 21 * kUnit}};
  const FixedOutline pileAndTwoApart = [&] {
    FixedOutline outline = AlternateTriangles(10, 10);
    outline.insert(outline.begin() + 3, apart);
    outline.push_back(above);
    return outline;
  }();
  ASSERT_TRUE(MergeOpposedEdges({&pileAndTwoApart}, merged));
  ASSERT_GE(merged.size(), 2u);
  EXPECT_EQ(merged[0], apart);
  EXPECT_EQ(merged[1], above);
  // A square and its reverse add up to nothing.
  const FixedOutline cancelling = {square, reversed};
  ASSERT_TRUE(MergeOpposedEdges({&cancelling}, merged));
  EXPECT_TRUE(merged.empty());
}

TEST(OpposedEdges, LeavesOutlinesWithoutSuchLinesAlone) {
  FixedOutline sameWay = AlternateTriangles(100, 10);
  for (std::size_t k = 1; k < sameWay.size(); k += 2) sameWay[k] = sameWay[0];
  struct Case {
    std::string name;
    FixedOutline outline;
  };
  const std::vector<Case> cases = {
      {"all turning one way", sameWay},
      {"bases meeting end to end", AlternateTriangles(100, 10 * kUnit)},
      // Parallel and a unit apart: not one line.
      {"bases on neighbouring lines", {{{0, 0}, {10, 0}, {0, 10}}, {{2, 1}, {12, 11}, {12, 1}}}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    FixedOutline merged = {{{1, 2}, {3, 4}, {5, 6}}};
    const FixedOutline untouched = merged;
    EXPECT_FALSE(MergeOpposedEdges({&c.outline}, merged)) << c.name;
    EXPECT_EQ(merged, untouched) << c.name;
  }
}

// Through the clipping gateway, which sums a pile before the library sees it: the same area,
// to the unit, as the library makes of the raw edges (slowly: only a small pile), for each
// fill rule and with the other side of a cut as well.
TEST(OpposedEdges, OperationsOnASummedPileFillWhatTheRawEdgesFill) {
  const FixedOutline pile = AlternateTriangles(2 * kMaxOpposedEdgesOnALine + 6, 10);
  const FixedOutline bar = {
      {{4 * kUnit, -kUnit}, {6 * kUnit, -kUnit}, {6 * kUnit, 20 * kUnit}, {4 * kUnit, 20 * kUnit}}};
  const auto raw = [](ClipperLib::ClipType type, ClipperLib::PolyFillType rule,
                      const FixedOutline& subjects, const FixedOutline& clips) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subjects, ClipperLib::ptSubject, true);
    clipper.AddPaths(clips, ClipperLib::ptClip, true);
    FixedOutline result;
    clipper.Execute(type, result, rule, ClipperLib::pftNonZero);
    return result;
  };
  for (ClipperLib::ClipType type : {ClipperLib::ctUnion, ClipperLib::ctDifference})
    for (ClipperLib::PolyFillType rule : {ClipperLib::pftNonZero, ClipperLib::pftEvenOdd,
                                          ClipperLib::pftPositive, ClipperLib::pftNegative}) {
      const FixedOutline clips = type == ClipperLib::ctUnion ? FixedOutline{} : bar;
      FixedOutline result;
      ASSERT_TRUE(Clip({type, rule, ClipperLib::pftNonZero, false}, {&pile}, {&clips}, result));
      const FixedOutline expected = raw(type, rule, pile, clips);
      ASSERT_FALSE(expected.empty()) << type << " " << rule;
      EXPECT_TRUE(raw(ClipperLib::ctXor, ClipperLib::pftNonZero, result, expected).empty())
          << type << " " << rule;
    }
}

}  // namespace
}  // namespace korvane
