// Compositing made cheap without giving up exactness: outlines reduced to the box of a cut,
// pairs of areas told apart or nested without a cut, and whole pictures composited through
// both, checked point by point against the painter's arithmetic, under the cutting bound too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "full_svg/area_operations.h"
#include "full_svg/colour_compositing.h"
#include "full_svg/painter_compositing.h"
#include "geometry/area_relation.h"
#include "geometry/box_reduction.h"
#include "geometry/hidden_area_removal.h"
#include "support/coverage_checker.h"
#include "support/outline_measures.h"

namespace korvane {
namespace {

FixedContour RandomContour(std::mt19937& random, std::int64_t extent, int points) {
  std::uniform_int_distribution<std::int64_t> coordinate(0, extent);
  FixedContour contour;
  for (int k = 0; k < points; ++k) contour.push_back({coordinate(random), coordinate(random)});
  return contour;
}

int Winding(const FixedOutline& outline, double x, double y) {
  Outline drawn;
  OutlineFromFixed(drawn, outline);
  return test::WindingNumber(drawn, PointD{x / kFixedScale, y / kFixedScale});
}

TEST(ReduceToBox, KeepsEveryWindingInsideTheBoxWithTheOutlinesOwnVertices) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int64_t> corner(0, 1000000);
  std::uniform_real_distribution<double> share(0, 1);
  for (int trial = 0; trial < 200; ++trial) {
    // Self-crossing contours, several of them: the reduction must hold for any outline.
    FixedOutline outline;
    for (int c = 0; c < 1 + trial % 3; ++c)
      outline.push_back(RandomContour(random, 1000000, 3 + trial % 40));
    FixedBox box;
    box.minX = corner(random);
    box.minY = corner(random);
    box.maxX = box.minX + corner(random) / 4;
    box.maxY = box.minY + corner(random) / 4;
    FixedOutline reduced;
    ReduceToBox(outline, box, reduced);
    std::size_t kept = 0;
    for (const FixedContour& contour : reduced) kept += contour.size();
    EXPECT_EQ(ReducedPointCount(outline, box), kept);
    for (const FixedContour& contour : reduced)
      for (const FixedPoint& p : contour) {
        const bool own = std::any_of(outline.begin(), outline.end(), [&](const FixedContour& o) {
          return std::find_if(o.begin(), o.end(), [&](const FixedPoint& q) {
                   return q.X == p.X && q.Y == p.Y;
                 }) != o.end();
        });
        ASSERT_TRUE(own) << "trial " << trial;
      }
    for (int sample = 0; sample < 50; ++sample) {
      // Off the grid, so that no sample lies on an edge.
      const double x = static_cast<double>(box.minX) +
                       share(random) * static_cast<double>(box.maxX - box.minX) + 0.37;
      const double y = static_cast<double>(box.minY) +
                       share(random) * static_cast<double>(box.maxY - box.minY) + 0.61;
      if (x > static_cast<double>(box.maxX) || y > static_cast<double>(box.maxY)) continue;
      ASSERT_EQ(Winding(reduced, x, y), Winding(outline, x, y)) << "trial " << trial;
    }
  }
}

TEST(ReduceToBox, ALongBandCutByASmallPieceKeepsAFewPoints) {
  // A band along a curve of 400 points, cut by a box over a short stretch of it.
  FixedContour band;
  for (int k = 0; k <= 200; ++k) band.push_back({k * 1000, 50000 + (k % 7) * 10});
  for (int k = 200; k >= 0; --k) band.push_back({k * 1000, 60000 + (k % 5) * 10});
  FixedBox box{90500, 40000, 93500, 70000};
  FixedOutline reduced;
  ReduceToBox({band}, box, reduced);
  ASSERT_EQ(reduced.size(), 1u);
  EXPECT_LE(reduced[0].size(), 12u);
  // Wholly beyond one side: nothing left.
  ReduceToBox({band}, FixedBox{0, 0, 1000, 1000}, reduced);
  EXPECT_TRUE(reduced.empty());
}

FixedOutline Square(std::int64_t x, std::int64_t y, std::int64_t side) {
  return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}};
}

FixedOutline Ring(std::int64_t x, std::int64_t y, std::int64_t side, std::int64_t wall) {
  FixedOutline ring = Square(x, y, side);
  FixedContour hole = Square(x + wall, y + wall, side - 2 * wall)[0];
  std::reverse(hole.begin(), hole.end());
  ring.push_back(hole);
  return ring;
}

struct RelationCase {
  const char* what;
  FixedOutline first, second;
  AreaRelation expected;
};

TEST(RelateAreas, TellsApartAndNestedWithoutACut) {
  const RelationCase cases[] = {
      {"in a ring's hole", Square(40, 40, 20), Ring(0, 0, 100, 10), AreaRelation::kApart},
      {"in a ring's wall", Square(2, 40, 5), Ring(0, 0, 100, 10), AreaRelation::kFirstInside},
      {"holding a square", Square(0, 0, 100), Square(10, 10, 5), AreaRelation::kSecondInside},
      {"crossing", Square(0, 0, 10), Square(5, 5, 10), AreaRelation::kUnknown},
      {"boxes apart", Square(0, 0, 10), Square(20, 0, 10), AreaRelation::kApart},
      {"touching at an edge", Square(0, 0, 10), Square(10, 0, 10), AreaRelation::kUnknown},
      {"beyond the triangle's long edge",
       {{{0, 0}, {100, 0}, {0, 100}}},
       Square(80, 80, 10),
       AreaRelation::kApart},
  };
  for (const RelationCase& c : cases)
    EXPECT_EQ(RelateAreas(c.first, BoundingBox(c.first), c.second, BoundingBox(c.second)),
              c.expected)
        << c.what;
}

TEST(RelateAreas, AgreesWithTheClippingLibrary) {
  std::mt19937 random(11);
  int decided = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    FixedOutline first, second;
    ASSERT_TRUE(NormaliseArea({RandomContour(random, 1000, 3 + trial % 6)},
                              korvane::FillRule::kNonZero, first));
    FixedContour small = RandomContour(random, 200, 3 + trial % 4);
    const std::int64_t dx = static_cast<std::int64_t>(random() % 900);
    const std::int64_t dy = static_cast<std::int64_t>(random() % 900);
    for (FixedPoint& p : small) p = {p.X + dx, p.Y + dy};
    ASSERT_TRUE(NormaliseArea({small}, korvane::FillRule::kNonZero, second));
    if (first.empty() || second.empty()) continue;
    FixedOutline both;
    ASSERT_TRUE(IntersectAreas(first, second, both));
    const double common = test::FilledArea(both, ClipperLib::pftNonZero);
    switch (RelateAreas(first, BoundingBox(first), second, BoundingBox(second))) {
      case AreaRelation::kApart:
        EXPECT_EQ(common, 0) << "trial " << trial;
        break;
      case AreaRelation::kFirstInside:
        EXPECT_NEAR(common, test::FilledArea(first, ClipperLib::pftNonZero), 1e-6);
        break;
      case AreaRelation::kSecondInside:
        EXPECT_NEAR(common, test::FilledArea(second, ClipperLib::pftNonZero), 1e-6);
        break;
      case AreaRelation::kUnknown:
        continue;
    }
    ++decided;
  }
  EXPECT_GT(decided, 500);
}

// A picture of opaque and translucent squares, rings and the bands of "gradients" (strips of
// one layer, at most bandAlpha opaque), with the alphas painters use.
std::vector<PaintedArea> RandomPicture(std::mt19937& random, int count,
                                       const std::vector<double>& alphas = {1, 0.5, 0.3, 0.8, 0.1},
                                       double bandAlpha = 0.5) {
  std::uniform_int_distribution<std::int64_t> place(0, 800000), size(50000, 400000);
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<PaintedArea> areas;
  for (int k = 0; k < count; ++k) {
    const std::int64_t x = place(random), y = place(random), side = size(random);
    const double alpha = alphas[random() % alphas.size()];
    auto colour = [&] {
      return Rgb{static_cast<std::uint8_t>(channel(random)),
                 static_cast<std::uint8_t>(channel(random)),
                 static_cast<std::uint8_t>(channel(random))};
    };
    switch (k % 3) {
      case 0:
        areas.push_back({Square(x, y, side), colour(), alpha});
        break;
      case 1:
        areas.push_back({Ring(x, y, side, side / 4), colour(), alpha});
        break;
      default:
        for (int band = 0; band < 5; ++band)
          areas.push_back({Square(x + band * side / 5, y, side / 5), colour(),
                           std::min(alpha, bandAlpha), false, static_cast<std::uint32_t>(k + 1)});
    }
  }
  for (PaintedArea& painted : areas) {
    FixedOutline normal;
    EXPECT_TRUE(NormaliseArea(painted.area, korvane::FillRule::kNonZero, normal));
    painted.area = normal;
  }
  return areas;
}

// What a renderer shows at a point: every area there composited over the one before, those
// from `opaqueFrom` on drawn opaque.
StraightColour PaintedAt(const std::vector<PaintedArea>& areas, double x, double y,
                         std::size_t opaqueFrom) {
  StraightColour colour = kNothing;
  for (std::size_t k = 0; k < areas.size(); ++k)
    if (Winding(areas[k].area, x, y) != 0)
      colour =
          CompositeOver(WithAlpha(areas[k].colour, k >= opaqueFrom ? 1 : areas[k].alpha), colour);
  return colour;
}

// Samples the picture: every point shows the colour painted there, through the last piece
// there, and through no other when the pieces share no area.
void ExpectPaintedAsRenderersPaint(const std::vector<PaintedArea>& areas,
                                   const CompositedPicture& picture, std::size_t opaqueFrom,
                                   const std::string& what) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(0, 1200000);
  int checked = 0;
  for (int sample = 0; sample < 1500; ++sample) {
    const double x = coordinate(random) + 0.5, y = coordinate(random) + 0.5;
    // Off every edge by more than the library's rounding.
    const double kMargin = 3;
    bool nearEdge = false;
    for (const PaintedArea& painted : areas)
      for (const FixedContour& contour : painted.area)
        for (std::size_t k = 0; k < contour.size() && !nearEdge; ++k) {
          const FixedPoint& a = contour[k];
          const FixedPoint& b = contour[(k + 1) % contour.size()];
          // The squares' edges are axis-aligned.
          if (a.X == b.X)
            nearEdge = std::fabs(x - a.X) < kMargin && y > std::min(a.Y, b.Y) - kMargin &&
                       y < std::max(a.Y, b.Y) + kMargin;
          else
            nearEdge = std::fabs(y - a.Y) < kMargin && x > std::min(a.X, b.X) - kMargin &&
                       x < std::max(a.X, b.X) + kMargin;
        }
    if (nearEdge) continue;
    const StraightColour expected = PaintedAt(areas, x, y, opaqueFrom);
    int showing = 0;
    const PaintedArea* shown = nullptr;
    for (const PaintedArea& piece : picture.areas)
      if (Winding(piece.area, x, y) != 0) ++showing, shown = &piece;
    if (expected.alpha == 0) {
      EXPECT_EQ(showing, 0) << what << " at " << x << "," << y;
      continue;
    }
    ASSERT_GE(showing, 1) << what << " at " << x << "," << y;
    if (picture.shareNoArea) {
      EXPECT_EQ(showing, 1) << what << " at " << x << "," << y;
    }
    const Rgb rounded = RoundedColour(expected);
    EXPECT_NEAR(shown->alpha, expected.alpha, 1e-9) << what;
    EXPECT_NEAR(shown->colour.red, rounded.red, 1) << what;
    EXPECT_NEAR(shown->colour.green, rounded.green, 1) << what;
    EXPECT_NEAR(shown->colour.blue, rounded.blue, 1) << what;
    ++checked;
  }
  EXPECT_GT(checked, 300) << what;
}

TEST(CompositeInPaintersOrder, PiecesShareNoAreaAndShowWhatIsPainted) {
  std::mt19937 random(3);
  for (int drawing = 0; drawing < 4; ++drawing) {
    const std::vector<PaintedArea> areas = RandomPicture(random, 24);
    std::map<std::string, int> approximations;
    const CompositedPicture picture = CompositeInPaintersOrder(areas, kNothing, approximations);
    // Mostly translucent: the pieces come back cut apart.
    EXPECT_TRUE(picture.shareNoArea);
    EXPECT_TRUE(approximations.empty());
    ExpectPaintedAsRenderersPaint(areas, picture, areas.size(),
                                  "drawing " + std::to_string(drawing));
  }
}

// The pieces cut apart by the drawing's hidden-area removal, a row of one nonzero layer taken
// as a run that shares no area, as the reading hands them over.
CompositedPicture ThroughRemoval(CompositedPicture picture) {
  SvgLoader drawing;
  for (const PaintedArea& painted : picture.areas) {
    drawing.AddShape(painted.area, kDirectColourBase);
    drawing.shapes.back().disjointRun = painted.layer;
  }
  RemoveHiddenAreas(drawing);
  for (std::size_t k = 0; k < picture.areas.size(); ++k) {
    picture.areas[k].area.clear();
    OutlineToFixed(drawing.shapes[k].outline, picture.areas[k].area);
  }
  picture.shareNoArea = true;
  return picture;
}

// A flag: a field, a band over it, translucent areas over each other on the band and across
// its edge, opaque ones above, and a row of opaque squares elsewhere.
std::vector<PaintedArea> FlagWithAnEmblem() {
  const Rgb red{200, 16, 35}, white{255, 255, 255}, gold{230, 190, 2}, green{0, 168, 84};
  std::vector<PaintedArea> areas = {
      {Square(0, 0, 1000000), red},
      {Square(250000, 0, 500000), white},
      {Ring(300000, 100000, 300000, 60000), gold, 0.5},
      {Square(400000, 150000, 300000), green, 0.5},
      {Square(180000, 300000, 200000), gold, 0.3},
      {Square(450000, 200000, 100000), green},
      {Square(500000, 50000, 200000), gold, 0.5},
  };
  for (std::int64_t k = 0; k < 12; ++k)
    areas.push_back({Square(20000 + 80000 * k, 800000, 60000), green});
  return areas;
}

// Mostly opaque, the pieces come back for the drawing's removal: those under translucency as
// they were drawn, each translucent layer's pieces as a run. Cut apart, they show what is
// painted, each point through one piece.
TEST(CompositeInPaintersOrder, MostlyOpaquePicturesComeApartInTheDrawingsRemoval) {
  std::mt19937 random(11);
  for (int drawing = 0; drawing < 5; ++drawing) {
    const std::vector<PaintedArea> areas =
        drawing == 0 ? FlagWithAnEmblem()
                     : RandomPicture(random, 36, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5, 0.3}, 1);
    std::map<std::string, int> approximations;
    const CompositedPicture picture = CompositeInPaintersOrder(areas, kNothing, approximations);
    ASSERT_FALSE(picture.shareNoArea);
    EXPECT_TRUE(approximations.empty());
    EXPECT_TRUE(std::any_of(picture.areas.begin(), picture.areas.end(),
                            [](const PaintedArea& piece) { return piece.layer != 0; }));
    const std::string what = "drawing " + std::to_string(drawing);
    ExpectPaintedAsRenderersPaint(areas, picture, areas.size(), what);
    ExpectPaintedAsRenderersPaint(areas, ThroughRemoval(picture), areas.size(), what + " cut");
  }
}

// Past the bound, the translucent areas left, whole layers of them, are drawn opaque and
// counted; the pieces still share no area and what was composited before stays composited.
TEST(CompositeInPaintersOrder, PastTheCuttingBoundTheRestIsDrawnOpaque) {
  const char* const kOpaque = "translucent areas drawn opaque (too many pieces to composite)";
  std::mt19937 random(9);
  const std::vector<PaintedArea> areas = RandomPicture(random, 30);
  const int translucent = static_cast<int>(std::count_if(
      areas.begin(), areas.end(), [](const PaintedArea& painted) { return painted.alpha < 1; }));
  int lastCount = translucent + 1;
  for (const std::size_t base : {std::size_t{0}, std::size_t{300}, std::size_t{1000}}) {
    std::map<std::string, int> approximations;
    const CompositedPicture picture =
        CompositeInPaintersOrder(areas, kNothing, approximations, CuttingBound{base, 0});
    const int drawnOpaque = approximations[kOpaque];
    if (base == 0) {
      EXPECT_EQ(drawnOpaque, translucent);
    }
    EXPECT_GT(drawnOpaque, 0) << base;
    EXPECT_LT(drawnOpaque, lastCount) << base;
    lastCount = drawnOpaque;
    // The areas drawn opaque are the last ones the bound met.
    std::size_t opaqueFrom = areas.size();
    for (int left = drawnOpaque; left > 0;)
      if (areas[--opaqueFrom].alpha < 1) --left;
    ExpectPaintedAsRenderersPaint(areas, picture, opaqueFrom, "bound " + std::to_string(base));
  }
}

}  // namespace
}  // namespace korvane
