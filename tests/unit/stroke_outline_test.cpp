#include "full_svg/stroke_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "full_svg/area_operations.h"
#include "support/coverage_checker.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFineTolerance = 1e-4;

struct Stroked {
  StrokeResult result;
  FixedOutline area;
};

Stroked Stroke(const SubpathList& subpaths, const StrokeStyle& style,
               const Affine& toRoot = Affine{}, double tolerance = kFineTolerance) {
  Stroked stroked;
  stroked.result = OutlineStroke(subpaths, style, toRoot, tolerance, stroked.area);
  return stroked;
}

double AreaOf(const FixedOutline& area) {
  double sum = 0;
  for (const FixedContour& contour : area) sum += ClipperLib::Area(contour);
  return sum / (kFixedScale * kFixedScale);
}

bool Covers(const FixedOutline& area, PointD point) {
  Outline outline;
  OutlineFromFixed(outline, area);
  return test::WindingNumber(outline, point) != 0;
}

StrokeStyle Style(double width, LineJoin join, LineCap cap, double miterLimit = 4) {
  StrokeStyle style;
  style.width = width;
  style.join = join;
  style.cap = cap;
  style.miterLimit = miterLimit;
  return style;
}

const Subpath kLine{{{0, 0}, {10, 0}}, false};
// Right, then up (in SVG's downward y, down): a right angle at (10, 0), its outer corner at
// (11, -1).
const Subpath kRightAngle{{{0, 0}, {10, 0}, {10, 10}}, false};
const Subpath kSquare{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true};

// The areas SVG's definitions give, case by case: width 2 throughout.
struct AreaCase {
  std::string name;
  Subpath subpath;
  StrokeStyle style;
  double area;
};

// Named, so that the test framework does not print the case's bytes, padding included.
void PrintTo(const AreaCase& test, std::ostream* out) {
  *out << test.name;
}

class StrokeArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(StrokeArea, MatchesTheDefinition) {
  const AreaCase& test = GetParam();
  const Stroked stroked = Stroke({test.subpath}, test.style);
  ASSERT_EQ(stroked.result, StrokeResult::kPainted);
  EXPECT_NEAR(AreaOf(stroked.area), test.area, 1e-3);
}

// The two rectangles of the right angle overlap in a unit square: 39 before the join.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrokeArea,
    ::testing::Values(
        AreaCase{"ButtCap", kLine, Style(2, LineJoin::kMiter, LineCap::kButt), 20},
        AreaCase{"RoundCap", kLine, Style(2, LineJoin::kMiter, LineCap::kRound), 20 + kPi},
        AreaCase{"SquareCap", kLine, Style(2, LineJoin::kMiter, LineCap::kSquare), 24},
        AreaCase{"MiterJoin", kRightAngle, Style(2, LineJoin::kMiter, LineCap::kButt), 40},
        AreaCase{"BevelJoin", kRightAngle, Style(2, LineJoin::kBevel, LineCap::kButt), 39.5},
        AreaCase{"RoundJoin", kRightAngle, Style(2, LineJoin::kRound, LineCap::kButt),
                 39 + kPi / 4},
        // A right angle's miter is sqrt 2 times the width: a limit of 1.5 keeps it, 1.4
        // bevels it (limits below 2, which Clipper's offsetter cannot take).
        AreaCase{"MiterWithinLimit", kRightAngle, Style(2, LineJoin::kMiter, LineCap::kButt, 1.5),
                 40},
        AreaCase{"MiterBeyondLimit", kRightAngle, Style(2, LineJoin::kMiter, LineCap::kButt, 1.4),
                 39.5},
        // A closed square: no caps, its start joined, a 12 by 12 outline round an 8 by 8 hole.
        AreaCase{"ClosedSquare", kSquare, Style(2, LineJoin::kMiter, LineCap::kRound), 80},
        AreaCase{"ClosedSquareBevelled", kSquare, Style(2, LineJoin::kBevel, LineCap::kRound), 78},
        // Zero-length sub-paths: a disc, a square, nothing.
        AreaCase{"RoundDot", Subpath{{{5, 5}, {5, 5}}, false},
                 Style(2, LineJoin::kMiter, LineCap::kRound), kPi},
        AreaCase{"SquareDot", Subpath{{{5, 5}, {5, 5}}, false},
                 Style(2, LineJoin::kMiter, LineCap::kSquare), 4},
        AreaCase{"ButtDot", Subpath{{{5, 5}, {5, 5}}, false},
                 Style(2, LineJoin::kMiter, LineCap::kButt), 0},
        AreaCase{"ClosedDot", Subpath{{{5, 5}}, true}, Style(2, LineJoin::kMiter, LineCap::kSquare),
                 4},
        AreaCase{"LoneMoveto", Subpath{{{5, 5}}, false},
                 Style(2, LineJoin::kMiter, LineCap::kRound), 0}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST(StrokeOutline, ClosedSquareHasAHoleAndMiteredStart) {
  const Stroked stroked = Stroke({kSquare}, Style(2, LineJoin::kMiter, LineCap::kButt));
  EXPECT_EQ(stroked.area.size(), 2u);
  EXPECT_FALSE(Covers(stroked.area, {5, 5}));
  EXPECT_TRUE(Covers(stroked.area, {-0.9, -0.9}));  // the start's outer corner, joined
  EXPECT_TRUE(Covers(stroked.area, {10.9, 10.9}));
}

TEST(StrokeOutline, SmoothPathsAreOneCleanBand) {
  // A flattened circle of radius 20, stroked 2 wide with each join: a ring of area
  // 4 pi r h, its joins within the tolerance, no sliver left between segments.
  Subpath circle{{}, true};
  for (int i = 0; i < 400; ++i) {
    circle.points.push_back({20 * std::cos(2 * kPi * i / 400), 20 * std::sin(2 * kPi * i / 400)});
  }
  const double polygonRing = 400 * std::sin(2 * kPi / 400) / 2 * (21 * 21 - 19 * 19);
  for (LineJoin join : {LineJoin::kMiter, LineJoin::kRound, LineJoin::kBevel}) {
    const Stroked ring = Stroke({circle}, Style(2, join, LineCap::kButt));
    EXPECT_EQ(ring.area.size(), 2u);
    EXPECT_NEAR(AreaOf(ring.area), polygonRing, 40 * kPi * 2 * kFineTolerance + 1e-6);
  }
  // A long gentle wave: one contour, whatever the rounding of its nearly straight joins.
  Subpath wave;
  for (int i = 0; i < 5000; ++i) wave.points.push_back({2.0 * i, 20 * std::sin(i / 15.0)});
  EXPECT_EQ(Stroke({wave}, Style(1, LineJoin::kMiter, LineCap::kButt), Affine{}, 0.01).area.size(),
            1u);
}

TEST(StrokeOutline, SharpAngleBeyondTheLimitIsBevelled) {
  // Back almost the way it came: the miter would reach far beyond (10, 0).
  const Subpath sharp{{{0, 0}, {10, 0}, {0, 1}}, false};
  const Stroked limited = Stroke({sharp}, Style(2, LineJoin::kMiter, LineCap::kButt, 4));
  const Stroked bevelled = Stroke({sharp}, Style(2, LineJoin::kBevel, LineCap::kButt));
  const Stroked mitered = Stroke({sharp}, Style(2, LineJoin::kMiter, LineCap::kButt, 100));
  EXPECT_NEAR(AreaOf(limited.area), AreaOf(bevelled.area), 1e-6);
  EXPECT_GT(AreaOf(mitered.area), AreaOf(bevelled.area) + 1);
  EXPECT_TRUE(Covers(mitered.area, {15, 0.4}));
  EXPECT_FALSE(Covers(limited.area, {11.5, 0.4}));
}

TEST(StrokeOutline, TransformScalesAndSkewsTheStroke) {
  const StrokeStyle round = Style(2, LineJoin::kMiter, LineCap::kRound);
  const StrokeStyle butt = Style(2, LineJoin::kMiter, LineCap::kButt);
  const double angle = kPi / 6;
  const Affine rotated{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 3, 4};
  EXPECT_NEAR(AreaOf(Stroke({kLine}, butt, Affine{2, 0, 0, 2, 0, 0}).area), 80, 1e-3);
  // User units far below the fixed-point grid: the stroke is built before it is rounded.
  const Subpath tiny{{{0, 0}, {1e-3, 0}}, false};
  EXPECT_NEAR(AreaOf(Stroke({tiny}, Style(2e-4, LineJoin::kMiter, LineCap::kButt),
                            Affine{1e4, 0, 0, 1e4, 0, 0})
                         .area),
              20, 1e-3);
  EXPECT_NEAR(AreaOf(Stroke({kLine}, round, rotated).area), 20 + kPi, 1e-3);
  // scale(1, 3): the width of a horizontal line triples, its round caps become half
  // ellipses.
  const Stroked tall = Stroke({kLine}, round, Affine{1, 0, 0, 3, 0, 0});
  EXPECT_NEAR(AreaOf(tall.area), 3 * (20 + kPi), 1e-3);
  EXPECT_TRUE(Covers(tall.area, {5, 2.9}));
  // skewX(45) keeps the area but leans the butt ends.
  const Stroked leaning = Stroke({kLine}, butt, Affine{1, 0, 1, 1, 0, 0});
  EXPECT_NEAR(AreaOf(leaning.area), 20, 1e-3);
  EXPECT_TRUE(Covers(leaning.area, {-0.5, -0.9}));
  EXPECT_TRUE(Covers(leaning.area, {10.9, 0.95}));
  EXPECT_FALSE(Covers(leaning.area, {0.5, 0.9}));
  // A mirroring map paints the same area.
  EXPECT_NEAR(AreaOf(Stroke({kSquare}, butt, Affine{-1, 0, 0, 1, 0, 0}).area), 80, 1e-3);
}

TEST(StrokeOutline, RoundArcsStayWithinTheToleranceInRootUnits) {
  // A dot of radius 1 drawn ten times larger: with a tolerance of 0.01 root units the disc
  // of radius 10 loses at most its perimeter times the tolerance.
  const Subpath dot{{{0, 0}, {0, 0}}, false};
  const Stroked stroked =
      Stroke({dot}, Style(2, LineJoin::kRound, LineCap::kRound), Affine{10, 0, 0, 10, 0, 0}, 0.01);
  const double disc = kPi * 100;
  EXPECT_LT(AreaOf(stroked.area), disc);
  EXPECT_GT(AreaOf(stroked.area), disc - 2 * kPi * 10 * 0.01);
}

// Where SVG's stroke and Clipper's offsetter agree (round joins and caps; miters under a
// limit no corner reaches, butt ends), the two must paint the same area up to the arcs'
// tolerance: the area inside one and not the other stays within the outline's length times
// the tolerance.
TEST(StrokeOutline, AgreesWithClipperOffsetterWhereSvgAndClipperAgree) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0, 50);
  constexpr double kTolerance = 1e-3;
  for (int trial = 0; trial < 60; ++trial) {
    const bool round = trial % 2 == 0;
    Subpath path;
    const int points = 2 + trial % 9;
    for (int i = 0; i < points; ++i)
      path.points.push_back({coordinate(random), coordinate(random)});
    const StrokeStyle style = round ? Style(3, LineJoin::kRound, LineCap::kRound)
                                    : Style(3, LineJoin::kMiter, LineCap::kButt, 1e9);
    const Stroked ours = Stroke({path}, style, Affine{}, kTolerance);
    ASSERT_EQ(ours.result, StrokeResult::kPainted);

    ClipperLib::ClipperOffset offsetter(1e9, kTolerance * kFixedScale);
    FixedContour line;
    for (const PointD& point : path.points) line.push_back(ToFixed(point));
    offsetter.AddPath(line, round ? ClipperLib::jtRound : ClipperLib::jtMiter,
                      round ? ClipperLib::etOpenRound : ClipperLib::etOpenButt);
    FixedOutline theirs;
    offsetter.Execute(theirs, style.width / 2 * kFixedScale);

    ClipperLib::Clipper clipper;
    clipper.AddPaths(ours.area, ClipperLib::ptSubject, true);
    clipper.AddPaths(theirs, ClipperLib::ptClip, true);
    FixedOutline difference;
    clipper.Execute(ClipperLib::ctXor, difference, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double perimeter = 0;
    for (const FixedContour& contour : theirs) {
      for (std::size_t i = 0; i < contour.size(); ++i) {
        const FixedPoint& p = contour[i];
        const FixedPoint& q = contour[(i + 1) % contour.size()];
        perimeter += std::hypot(double(p.X - q.X), double(p.Y - q.Y)) / kFixedScale;
      }
    }
    EXPECT_LT(std::fabs(AreaOf(difference)), 2 * perimeter * kTolerance + 1e-6)
        << "trial " << trial;
    EXPECT_NEAR(AreaOf(ours.area), AreaOf(theirs), 2 * perimeter * kTolerance + 1e-6);
  }
}

StrokeStyle Dashed(std::vector<double> pattern, double offset, LineCap cap = LineCap::kButt,
                   LineJoin join = LineJoin::kMiter) {
  StrokeStyle style = Style(2, join, cap);
  style.dashArray = std::move(pattern);
  style.dashOffset = offset;
  return style;
}

TEST(StrokeOutline, DashesFollowThePathLengthAndOffset) {
  // "3 2" from 1 into the pattern: [0, 2], [4, 7], [9, 10].
  const Stroked shifted = Stroke({kLine}, Dashed({3, 2}, 1));
  EXPECT_EQ(shifted.result, StrokeResult::kPainted);
  EXPECT_NEAR(AreaOf(shifted.area), 12, 1e-6);
  EXPECT_EQ(shifted.area.size(), 3u);
  EXPECT_TRUE(Covers(shifted.area, {1, 0}));
  EXPECT_FALSE(Covers(shifted.area, {3, 0}));
  // A negative offset shifts the other way: [1, 4], [6, 9].
  const Stroked back = Stroke({kLine}, Dashed({3, 2}, -1));
  EXPECT_FALSE(Covers(back.area, {0.5, 0}));
  EXPECT_TRUE(Covers(back.area, {1.5, 0}));
  // Each dash has its own caps: [0, 2] and [5, 7], each 2 longer.
  EXPECT_NEAR(AreaOf(Stroke({kLine}, Dashed({2, 3}, 0, LineCap::kSquare)).area), 2 * (4 + 4), 1e-6);
  // Zero-length dashes with round caps: the dotted line, discs at 0, 5 and the end, as
  // renderers draw it; round a closed path, no second disc where the end meets the start.
  EXPECT_NEAR(AreaOf(Stroke({kLine}, Dashed({0, 5}, 0, LineCap::kRound)).area), 3 * kPi, 1e-2);
  EXPECT_NEAR(AreaOf(Stroke({kSquare}, Dashed({0, 10}, 0, LineCap::kRound)).area), 4 * kPi, 1e-2);
  // An odd pattern is repeated to an even one: "3" is "3 3", [0, 3], [6, 9].
  EXPECT_NEAR(AreaOf(Stroke({kLine}, Dashed({3}, 0)).area), 12, 1e-6);
  // A dash around the corner follows it.
  const Stroked corner = Stroke({kRightAngle}, Dashed({4, 4}, 0));
  EXPECT_NEAR(AreaOf(corner.area), 3 * 8, 1e-6);  // [0, 4], [8, 12], [16, 20]
}

TEST(StrokeOutline, DashOverAClosedStartIsOneJoinedDash) {
  // Length 40; from 5 into "30 10": a dash from 35 round the start to 25.
  const Stroked stroked = Stroke({kSquare}, Dashed({30, 10}, 5));
  EXPECT_EQ(stroked.area.size(), 1u);
  EXPECT_TRUE(Covers(stroked.area, {-0.9, -0.9}));  // mitered, not two butt ends
  EXPECT_FALSE(Covers(stroked.area, {0, 7}));       // the gap from 25 to 35
  // A pattern that never gaps draws the closed path itself: a hole, no caps.
  const Stroked whole = Stroke({kSquare}, Dashed({50, 0}, 0, LineCap::kRound));
  EXPECT_NEAR(AreaOf(whole.area), 80, 1e-6);
}

TEST(StrokeOutline, PatternsThatCannotDashAreDrawnSolid) {
  const double solid = 20;
  for (const std::vector<double>& pattern :
       {std::vector<double>{0, 0}, std::vector<double>{-1, 2}, std::vector<double>{NAN, 1}}) {
    const Stroked stroked = Stroke({kLine}, Dashed(pattern, 0));
    EXPECT_EQ(stroked.result, StrokeResult::kPainted);
    EXPECT_NEAR(AreaOf(stroked.area), solid, 1e-6);
  }
}

TEST(StrokeOutline, HostileStrokesEndQuickly) {
  // Ten million dashes on a long line: drawn solid and said so.
  const Subpath longLine{{{0, 0}, {1e4, 0}}, false};
  const Stroked fine = Stroke({longLine}, Dashed({1e-3, 1e-3}, 0, LineCap::kRound));
  EXPECT_EQ(fine.result, StrokeResult::kDashesDrawnSolid);
  EXPECT_NEAR(AreaOf(fine.area), 2e4 + kPi, 1);
  // A width beyond the fixed-point range.
  EXPECT_EQ(Stroke({kLine}, Style(1e30, LineJoin::kRound, LineCap::kRound)).result,
            StrokeResult::kOutOfRange);
  EXPECT_EQ(Stroke({kLine}, Style(INFINITY, LineJoin::kRound, LineCap::kRound)).result,
            StrokeResult::kOutOfRange);
  // A stroke a hundred thousand units wide on a zigzag a thousandth as long: its pieces all
  // overlap, and their union would take minutes.
  Subpath zigzag;
  for (int i = 0; i < 20000; ++i) zigzag.points.push_back({i * 0.01, (i % 2) * 0.01});
  for (LineJoin join : {LineJoin::kRound, LineJoin::kMiter}) {
    const Stroked wide = Stroke({zigzag}, Style(1e5, join, LineCap::kRound));
    EXPECT_EQ(wide.result, StrokeResult::kTooWide);
    EXPECT_TRUE(wide.area.empty());
  }
  // No width, or a map that flattens everything: nothing painted, no failure.
  EXPECT_TRUE(Stroke({kLine}, Style(0, LineJoin::kRound, LineCap::kRound)).area.empty());
  EXPECT_TRUE(Stroke({kLine}, Style(2, LineJoin::kRound, LineCap::kRound), Affine{0, 0, 0, 0, 1, 1})
                  .area.empty());
}

// Random sub-paths and styles with hostile values among them (not-a-number and infinite
// coordinates, huge and tiny widths, limits below one, negative offsets, zero and
// not-a-number dashes, singular and mirroring maps): every stroke ends with a result, and a
// painted one is an area the nonzero rule fills exactly once.
TEST(StrokeOutline, AnyInputEndsWithANormalisedAreaOrAReason) {
  std::mt19937 random(11);
  const std::vector<double> values = {0, 1, -3, 7.5, 1e-9, 1e9, 1e15, NAN, INFINITY, 0.5};
  const auto pick = [&](const std::vector<double>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  std::uniform_real_distribution<double> coordinate(-20, 20);
  for (int trial = 0; trial < 300; ++trial) {
    SubpathList subpaths(1 + trial % 3);
    for (Subpath& subpath : subpaths) {
      subpath.closed = random() % 2 == 0;
      const int points = static_cast<int>(random() % 6);
      for (int i = 0; i < points; ++i) {
        subpath.points.push_back(random() % 40 == 0
                                     ? PointD{pick(values), 0}
                                     : PointD{coordinate(random), coordinate(random)});
        if (random() % 5 == 0) subpath.points.push_back(subpath.points.back());
      }
    }
    StrokeStyle style = Style(random() % 10 == 0 ? pick(values) : 0.1 + trial % 7,
                              static_cast<LineJoin>(random() % 3),
                              static_cast<LineCap>(random() % 3), pick({0.5, 1, 4, 1e6}));
    if (random() % 2 == 0) style.dashArray = {pick(values), pick(values), pick({0, 2, 3})};
    style.dashOffset = pick({0, -7, 3.5, 1e12});
    const Affine map = pick({0, 1, 2}) == 0 ? Affine{0, 0, 0, 0, 1, 1}
                       : pick({0, 1}) == 0  ? Affine{-2, 0.5, 1, 3, 10, -4}
                                            : Affine{};
    const Stroked stroked = Stroke(subpaths, style, map, pick({0.01, 1e-9, 5}));
    if (stroked.result != StrokeResult::kPainted &&
        stroked.result != StrokeResult::kDashesDrawnSolid) {
      EXPECT_TRUE(stroked.area.empty());
      continue;
    }
    FixedOutline again;
    ASSERT_TRUE(NormaliseArea(stroked.area, FillRule::kEvenOdd, again)) << "trial " << trial;
    EXPECT_NEAR(AreaOf(again), AreaOf(stroked.area), 1e-6 * (1 + AreaOf(stroked.area)))
        << "trial " << trial;
  }
}

}  // namespace
}  // namespace korvane
