#include "geometry/sweep_frames.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "geometry/clipping.h"
#include "geometry/hidden_area_removal.h"
#include "support/coverage_checker.h"

namespace korvane {
namespace {

constexpr std::int64_t kUnit = static_cast<std::int64_t>(kFixedScale);

// Right triangles on one base line, each shifted by `shift` units, turning alternately one
// way and the other: every base runs over all the others, half of them each way.
FixedOutline AlternateTriangles(int count, std::int64_t shift) {
  FixedOutline outline;
  for (int k = 0; k < count; ++k) {
    const std::int64_t x = k * shift;
    if (k % 2 == 0)
      outline.push_back({{x, 0}, {x + 10 * kUnit, 0}, {x, 10 * kUnit}});
    else
      outline.push_back({{x, 0}, {x + 10 * kUnit, 10 * kUnit}, {x + 10 * kUnit, 0}});
  }
  return outline;
}

FixedOutline Mapped(FixedOutline outline, FixedPoint (*map)(const FixedPoint&)) {
  for (FixedContour& contour : outline)
    for (FixedPoint& point : contour) point = map(point);
  return outline;
}

FixedPoint Swapped(const FixedPoint& point) {
  return {point.Y, point.X};
}
// The base line turned to the rising diagonal and to the falling one.
FixedPoint Rising(const FixedPoint& point) {
  return {point.X, point.Y + point.X};
}
FixedPoint Falling(const FixedPoint& point) {
  return {point.X, point.Y - point.X};
}

FixedOutline Joined(std::vector<FixedOutline> outlines) {
  FixedOutline joined;
  for (const FixedOutline& outline : outlines)
    joined.insert(joined.end(), outline.begin(), outline.end());
  return joined;
}

int OpposedEdges(const FixedOutline& outline, SweepFrame frame = SweepFrame::kAsGiven) {
  return OpposedEdgesOnALine({&outline}, {}, frame, 1000);
}

TEST(SweepFrames, CountsEdgesRunningBothWaysOverOneStretchOfALine) {
  struct Case {
    std::string name;
    FixedOutline outline;
    int count;
  };
  FixedOutline sameWay = AlternateTriangles(100, 10);
  for (std::size_t k = 1; k < sameWay.size(); k += 2) sameWay[k] = sameWay[0];
  const std::vector<Case> cases = {
      {"alternate triangles shifted along the base", AlternateTriangles(100, 10), 50},
      {"all turning one way", sameWay, 0},
      // Each base a whole base further than the one before: they meet end to end.
      {"bases meeting end to end", AlternateTriangles(100, 10 * kUnit), 0},
      {"standing on a vertical line", Mapped(AlternateTriangles(100, 10), Swapped), 0},
      {"too few edges to count", AlternateTriangles(20, 10), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(OpposedEdges(c.outline), c.count) << c.name;
  EXPECT_EQ(OpposedEdges(Mapped(AlternateTriangles(100, 10), Swapped), SweepFrame::kSwapped), 50);
  // The count stops where it is enough; subjects and clips count together.
  const FixedOutline all = AlternateTriangles(100, 10);
  FixedOutline odd, even;
  for (std::size_t k = 0; k < all.size(); ++k) (k % 2 ? odd : even).push_back(all[k]);
  EXPECT_EQ(OpposedEdgesOnALine({&all}, {}, SweepFrame::kAsGiven, 7), 7);
  EXPECT_EQ(OpposedEdgesOnALine({&even}, {&odd}, SweepFrame::kAsGiven, 1000), 50);
}

TEST(SweepFrames, FindsPileUpsOnHorizontalAndUprightLinesOnly) {
  const FixedOutline flat = AlternateTriangles(2 * kMaxOpposedEdgesOnALine + 2, 10);
  const FixedOutline fewer = AlternateTriangles(2 * kMaxOpposedEdgesOnALine, 10);
  FixedOutline even, odd;
  for (std::size_t k = 0; k < flat.size(); ++k) (k % 2 ? odd : even).push_back(flat[k]);
  struct Case {
    std::string name;
    FixedOutline subjects, clips;
    bool piled;
  };
  const std::vector<Case> cases = {
      {"flat", flat, {}, true},
      {"upright", Mapped(flat, Swapped), {}, true},
      {"one side over the other", even, odd, true},
      {"along a diagonal", Mapped(flat, Rising), {}, false},
      {"one fewer each way than a pile-up", fewer, {}, false},
      {"bases meeting end to end", AlternateTriangles(200, 10 * kUnit), {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PilesUpAlongAnAxis({&c.subjects}, {&c.clips}), c.piled) << c.name;
}

TEST(SweepFrames, ChoosesTheFirstFrameWithoutAPileUpElseTheLeastPiled) {
  const FixedOutline flat = AlternateTriangles(100, 10);
  const FixedOutline standing = Mapped(flat, Swapped);
  const FixedOutline both = Joined({flat, standing});
  const FixedOutline three = Joined({flat, standing, Mapped(flat, Falling)});
  const FixedOutline four = Joined({three, Mapped(flat, Rising)});
  EXPECT_EQ(ChooseSweepFrame({&flat}, {}, SweepFrame::kAsGiven), SweepFrame::kSwapped);
  EXPECT_EQ(ChooseSweepFrame({&standing}, {}, SweepFrame::kSwapped), SweepFrame::kAsGiven);
  EXPECT_EQ(ChooseSweepFrame({&standing}, {}, SweepFrame::kAsGiven), SweepFrame::kAsGiven);
  EXPECT_EQ(ChooseSweepFrame({&both}, {}, SweepFrame::kAsGiven), SweepFrame::kRising);
  EXPECT_EQ(ChooseSweepFrame({&three}, {}, SweepFrame::kAsGiven), SweepFrame::kFalling);
  const FixedOutline moreOnTheBaseLine = Joined({four, AlternateTriangles(40, 10)});
  EXPECT_EQ(ChooseSweepFrame({&four}, {}, SweepFrame::kSwapped), SweepFrame::kSwapped);
  EXPECT_EQ(ChooseSweepFrame({&moreOnTheBaseLine}, {}, SweepFrame::kAsGiven), SweepFrame::kSwapped);
  // Shears would carry a corner out of the library's range.
  FixedOutline far = both;
  far.push_back({{kFixedLimit, kFixedLimit}, {kFixedLimit - 1, kFixedLimit}, {kFixedLimit, 0}});
  EXPECT_EQ(ChooseSweepFrame({&far}, {}, SweepFrame::kAsGiven), SweepFrame::kAsGiven);
  // Piled up past the bound in every frame.
  const FixedOutline flatter = AlternateTriangles(2 * kMaxOpposedEdgesInEveryFrame + 2, 10);
  const FixedOutline everyWay = Joined(
      {flatter, Mapped(flatter, Swapped), Mapped(flatter, Rising), Mapped(flatter, Falling)});
  EXPECT_EQ(ChooseSweepFrame({&everyWay}, {}, SweepFrame::kAsGiven), std::nullopt);
  EXPECT_EQ(ChooseSweepFrame({&flatter}, {}, SweepFrame::kAsGiven), SweepFrame::kSwapped);
}

TEST(SweepFrames, EachFrameKeepsTheTurningAndIsUndoneExactly) {
  const FixedOutline original = AlternateTriangles(6, 7 * kUnit);
  for (SweepFrame frame :
       {SweepFrame::kAsGiven, SweepFrame::kSwapped, SweepFrame::kRising, SweepFrame::kFalling}) {
    FixedOutline outline = original;
    IntoFrame(outline, frame);
    for (std::size_t k = 0; k < outline.size(); ++k)
      EXPECT_EQ(ClipperLib::Area(outline[k]), ClipperLib::Area(original[k]))
          << static_cast<int>(frame);
    OutOfFrame(outline, frame);
    EXPECT_EQ(outline, original) << static_cast<int>(frame);
  }
}

// The pile-up as one shape alone, over a rect and under one, and turned along each axis and
// diagonal: each made in another frame (or refused, with all four in one shape), and the mesh
// shows exactly what the drawing shows.
TEST(SweepFrames, PiledUpEdgesAreCutAndFilledExactly) {
  const FixedOutline flat = AlternateTriangles(200, 10);
  const FixedContour rect = {
      {-kUnit, -kUnit}, {30 * kUnit, -kUnit}, {30 * kUnit, 12 * kUnit}, {-kUnit, 12 * kUnit}};
  const FixedContour bar = {{4 * kUnit, 2 * kUnit},
                            {6 * kUnit, 2 * kUnit},
                            {6 * kUnit, 20 * kUnit},
                            {4 * kUnit, 20 * kUnit}};
  struct Case {
    std::string name;
    std::vector<FixedOutline> shapes;
  };
  const std::vector<Case> cases = {
      {"alone", {flat}},
      {"over a rect", {{rect}, flat}},
      {"under a bar", {flat, {bar}}},
      {"along both axes, between the two", {{rect}, Joined({flat, Mapped(flat, Swapped)}), {bar}}},
      {"along three directions, over a rect",
       {{rect}, Joined({flat, Mapped(flat, Swapped), Mapped(flat, Falling)})}},
  };
  for (const Case& c : cases) {
    SvgLoader drawing;
    TiXmlElement element("path");
    element.SetAttribute("fill", "#405060");
    for (const FixedOutline& shape : c.shapes) drawing.AddShape(shape, element);
    const std::vector<Shape> original = drawing.shapes;
    RemoveHiddenAreas(drawing);
    ASSERT_TRUE(drawing.TessellateAll()) << c.name;
    EXPECT_TRUE(test::CoversVisibleAreas(original, drawing.shapes, 20000)) << c.name;
  }
}

// One side's edges are summed on their lines before the library sees them (see
// opposed_edges.h), so a pile in every frame is cut; a pile of one side's edges over the
// other's cannot be summed, and in every frame it is refused.
TEST(SweepFrames, OnlyAPileOfBothSidesInEveryFrameIsRefused) {
  const FixedOutline flat = AlternateTriangles(2 * kMaxOpposedEdgesInEveryFrame + 2, 10);
  const FixedOutline everyWay =
      Joined({flat, Mapped(flat, Swapped), Mapped(flat, Rising), Mapped(flat, Falling)});
  // Each direction's pile apart from the others, so that no edge of one side lies over
  // another of its own side running the other way.
  const auto moved = [](FixedOutline outline, std::int64_t by) {
    for (FixedContour& contour : outline)
      for (FixedPoint& point : contour) point = {point.X + by, point.Y + by};
    return outline;
  };
  const FixedOutline apart =
      Joined({flat, moved(Mapped(flat, Swapped), 50 * kUnit),
              moved(Mapped(flat, Rising), 100 * kUnit), moved(Mapped(flat, Falling), 150 * kUnit)});
  FixedOutline forward, backward;
  for (std::size_t k = 0; k < apart.size(); ++k)
    (k % 2 == 0 ? forward : backward).push_back(apart[k]);
  FixedOutline result;
  EXPECT_TRUE(Clip(ClipOperation{}, {&everyWay}, {}, result));
  EXPECT_FALSE(result.empty());
  EXPECT_THROW((void)Clip(ClipOperation{}, {&forward}, {&backward}, result), ClippingFailure);
}

}  // namespace
}  // namespace korvane
