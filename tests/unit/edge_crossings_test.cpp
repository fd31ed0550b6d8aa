#include "geometry/edge_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/clipping.h"

namespace korvane {
namespace {

constexpr std::int64_t kUnit = static_cast<std::int64_t>(kFixedScale);

// Right triangles alternately turned, each shifted by `shift` along x and by `rise` along y,
// so that every slanted side crosses those of the triangles turned the other way.
FixedOutline AlternateTriangles(int count, std::int64_t shift, std::int64_t rise) {
  FixedOutline outline;
  for (int k = 0; k < count; ++k) {
    const std::int64_t x = k * shift, y = k * rise, side = 10 * kUnit;
    if (k % 2 == 0)
      outline.push_back({{x, y}, {x + side, y}, {x, y + side}});
    else
      outline.push_back({{x, y}, {x + side, y + side}, {x + side, y}});
  }
  return outline;
}

// Contours of random corners over a square: long edges crossing in general position.
FixedOutline RandomContours(int contours, int corners, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> coordinate(0, 1000000);
  FixedOutline outline(contours);
  for (FixedContour& contour : outline)
    for (int k = 0; k < corners; ++k) contour.push_back({coordinate(random), coordinate(random)});
  return outline;
}

// Every pair of edges that cross where neither ends, by the sign of exact products.
std::uint64_t CrossingsPairByPair(const std::vector<const FixedOutline*>& outlines) {
  std::vector<std::pair<FixedPoint, FixedPoint>> edges;
  for (const FixedOutline* outline : outlines)
    for (const FixedContour& contour : *outline)
      for (std::size_t k = 0; k < contour.size(); ++k)
        edges.push_back({contour[k], contour[(k + 1) % contour.size()]});
  const auto side = [](const FixedPoint& a, const FixedPoint& b, const FixedPoint& c) {
    const __int128 turn = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) -
                          static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
    return (turn > 0) - (turn < 0);
  };
  std::uint64_t crossings = 0;
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const auto& [a, b] = edges[i];
      const auto& [c, d] = edges[j];
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) ++crossings;
    }
  return crossings;
}

// The count is what refuses an operation, so a bound just below the true number of crossings
// must be passed and the true number itself not, whichever way the edges lie.
TEST(EdgeCrossings, CountsWhatALineAcrossEachScanbeamMeetsCrossing) {
  struct Case {
    std::string name;
    FixedOutline subjects, clips;
  };
  const std::vector<Case> cases = {
      {"triangles on one base line", AlternateTriangles(120, 10, 0), {}},
      {"triangles shifted both ways", AlternateTriangles(90, 10, 7), {}},
      {"random contours", RandomContours(6, 40, 1), {}},
      {"random contours against others", RandomContours(3, 50, 2), RandomContours(4, 30, 3)},
      // Squares side by side and over each other: many edges in every scanbeam, none crossing.
      {"squares in a row",
       [] {
         FixedOutline squares;
         for (std::int64_t k = 0; k < 400; ++k)
           squares.push_back({{k * 10, k % 7},
                              {k * 10 + 5, k % 7},
                              {k * 10 + 5, 100 + k % 5},
                              {k * 10, 100 + k % 5}});
         return squares;
       }(),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t expected = CrossingsPairByPair({&c.subjects, &c.clips});
    if (expected > 0) {
      EXPECT_GT(SurveyCrossings({&c.subjects}, {&c.clips}, expected - 1).crossings, expected - 1);
    }
    EXPECT_LE(SurveyCrossings({&c.subjects}, {&c.clips}, expected).crossings, expected);
    EXPECT_TRUE(SurveyCrossings({&c.subjects}, {&c.clips}, expected).extraStops.empty());
  }
}

// Beyond the bound of one scanbeam the survey says where to stop the sweep as well; with the
// stops given to the library as the cancelling pair, no scanbeam holds too many any more.
TEST(EdgeCrossings, StopsTheSweepSoThatNoScanbeamHoldsTooMany) {
  const FixedOutline triangles = AlternateTriangles(2000, 10, 0);
  const CrossingSurvey survey = SurveyCrossings({&triangles}, {}, kDefaultMaxCrossings);
  ASSERT_GT(survey.crossings, kMaxCrossingsInAScanbeam);
  ASSERT_FALSE(survey.extraStops.empty());
  for (std::size_t k = 1; k < survey.extraStops.size(); ++k)
    EXPECT_LT(survey.extraStops[k - 1], survey.extraStops[k]);
  FixedOutline pair;
  AddSweepStops(survey.extraStops, BoundingBox(triangles), pair);
  EXPECT_TRUE(SurveyCrossings({&triangles, &pair}, {}, kDefaultMaxCrossings).extraStops.empty());
  EXPECT_FALSE(Overlap(BoundingBox(pair), BoundingBox(triangles)));
}

double AbsoluteArea(const FixedOutline& outline) {
  double area = 0;
  for (const FixedContour& contour : outline) area += std::abs(ClipperLib::Area(contour));
  return area;
}

// The cancelling pair stops the library's sweep where it is asked to and fills nothing: the
// same area as the library makes of the polygons alone, for each fill rule and with the other
// side of a cut, but for the library's rounding of crossings to the grid.
TEST(EdgeCrossings, TheStopsOfTheSweepFillNothing) {
  FixedOutline subjects = AlternateTriangles(60, 1000, 300);
  for (const FixedContour& contour : RandomContours(3, 20, 4)) subjects.push_back(contour);
  const FixedOutline bar = {
      {{4 * kUnit, -kUnit}, {6 * kUnit, -kUnit}, {6 * kUnit, 20 * kUnit}, {4 * kUnit, 20 * kUnit}}};
  std::vector<std::int64_t> stops;
  for (std::int64_t y = -kUnit / 2; y < 11 * kUnit; y += kUnit / 7 + 3) stops.push_back(y);
  FixedOutline pair;
  AddSweepStops(stops, Union(BoundingBox(subjects), BoundingBox(bar)), pair);
  const auto run = [](ClipperLib::ClipType type, ClipperLib::PolyFillType rule,
                      const FixedOutline& subjects, const FixedOutline& more,
                      const FixedOutline& clips) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subjects, ClipperLib::ptSubject, true);
    clipper.AddPaths(more, ClipperLib::ptSubject, true);
    clipper.AddPaths(clips, ClipperLib::ptClip, true);
    FixedOutline result;
    clipper.Execute(type, result, rule, ClipperLib::pftNonZero);
    return result;
  };
  for (ClipperLib::ClipType type :
       {ClipperLib::ctUnion, ClipperLib::ctDifference, ClipperLib::ctIntersection})
    for (ClipperLib::PolyFillType rule : {ClipperLib::pftNonZero, ClipperLib::pftEvenOdd,
                                          ClipperLib::pftPositive, ClipperLib::pftNegative}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(rule));
      const FixedOutline clips = type == ClipperLib::ctUnion ? FixedOutline{} : bar;
      const FixedOutline expected = run(type, rule, subjects, {}, clips);
      const FixedOutline stopped = run(type, rule, subjects, pair, clips);
      ASSERT_GT(AbsoluteArea(expected), 0);
      EXPECT_FALSE(Overlap(BoundingBox(stopped), BoundingBox(pair)));
      // Each crossing the library rounds may move an edge by a unit; their pieces are slivers.
      EXPECT_LT(AbsoluteArea(run(ClipperLib::ctXor, ClipperLib::pftNonZero, stopped, {}, expected)),
                1e-6 * AbsoluteArea(expected));
    }
}

}  // namespace
}  // namespace korvane
