// Gradients in the full reading: where the bands fall under each way a gradient is placed,
// the colour and opacity each band takes, and what SVG paints where a gradient cannot vary.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "full_svg/full_svg_reader.h"
#include "full_svg/full_svg_walk.h"
#include "full_svg/walk_support.h"

namespace korvane {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Grey rises evenly from the first stop to the second, so a point at fraction t along the gradient
// has a red channel of 255 t; the expected greys below are worked out that way.
const char kBlackToWhite[] =
    "<stop offset='0' stop-color='#000'/><stop offset='1' stop-color='#fff'/>";

// Holds what a walk produced after the walk and the parsed document, both local to Walk, are gone.
struct Walked {
  // Kept in drawing order: AreaAt takes the last match as the one on top.
  std::vector<PaintedArea> areas;
  // From a phrase to its count. Tests read it with at(), which throws and so fails the test when
  // the phrase was not reported.
  std::map<std::string, int> approximations;
};

// Wraps the content in a document whose viewBox has the size of the viewport, so the scale is 1
// and the tests can probe in the units they draw in. The checks here are EXPECT because ASSERT
// cannot be used in a function that returns a value.
Walked Walk(const std::string& content, int colourStep = kDefaultColourStep) {
  const std::string text =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
      "viewBox='0 0 200 100'>" +
      content + "</svg>";
  TiXmlDocument document;
  document.Parse(text.c_str());
  EXPECT_FALSE(document.Error()) << text;
  FullSvgWalk walk(*document.FirstChildElement("svg"), 0.01);
  // The step must be set before DrawDocument, which lays the bands.
  walk.banding.colourStep = colourStep;
  EXPECT_TRUE(walk.DrawDocument(ViewportSize{200, 100}));
  return Walked{std::move(walk.areas), std::move(walk.approximations)};
}

// Sums signed areas, so a hole that turns against its outer contour is subtracted; only the sign
// of the total is dropped. Fixed coordinates carry the scale in both directions, hence the
// division by its square.
double Area(const FixedOutline& outline) {
  double area = 0;
  for (const FixedContour& contour : outline) area += ClipperLib::Area(contour);
  return std::fabs(area) / (kFixedScale * kFixedScale);
}

// The painted area over the point, the last one drawn there; null where there is none.
const PaintedArea* AreaAt(const std::vector<PaintedArea>& areas, PointD point) {
  const PaintedArea* found = nullptr;
  for (const PaintedArea& painted : areas) {
    int winding = 0;
    // PointInPolygon gives 0 outside, 1 inside and -1 on the edge, so a point on an edge counts as
    // inside. A point in a hole lies in two contours, and the even count leaves it unpainted.
    for (const FixedContour& contour : painted.area)
      winding += ClipperLib::PointInPolygon(ToFixed(point), contour) != 0 ? 1 : 0;
    if (winding % 2 == 1) found = &painted;
  }
  // Points into the caller's vector, which must outlive the use of the result.
  return found;
}

TEST(GradientReading, BoxUnitsCutTheShapeIntoBandsOfTheirMiddleColour) {
  // 64 units wide, black to white: 64 bands of one unit (255/4 rounded up), the k-th at the
  // grey of its middle, 255 (k + 0.5) / 64.
  const Walked walked = Walk(std::string("<linearGradient id='g'>") + kBlackToWhite +
                             "</linearGradient><rect width='64' height='10' fill='url(#g)'/>");
  ASSERT_EQ(walked.areas.size(), 64u);
  for (std::size_t k = 0; k < walked.areas.size(); ++k) {
    // Band k covers k to k + 1, so the probe sits in its middle, well away from the edges it
    // shares with its neighbours.
    const PaintedArea* band = AreaAt(walked.areas, {k + 0.5, 5});
    ASSERT_NE(band, nullptr) << k;
    EXPECT_EQ(band->colour.red, std::lround(255 * (k + 0.5) / 64)) << k;
    // One unit wide and ten high; the tolerance leaves room for edges moved onto the fixed-point
    // grid.
    EXPECT_NEAR(Area(band->area), 10, 1e-4) << k;
    EXPECT_EQ(band->alpha, 1);
    EXPECT_FALSE(band->approximatedColour);
  }
  // Cutting into bands at the step asked for is not reported as an approximation; only a coarser
  // step or a lost gradient is.
  EXPECT_TRUE(walked.approximations.empty());
}

// Each case: the grey (red channel) expected at points, within the step of 4 (and the
// tolerance of the circles where radial).
TEST(GradientReading, UnitsTransformsReferencesAndSpreadPlaceTheBands) {
  struct Probe {
    PointD point;
    // 255 t rounded: 32 units into a vector of 64 gives t = 0.5 and a grey of 128.
    int grey;
  };
  struct Case {
    const char* name;
    std::string content;
    std::vector<Probe> probes;
  };
  // A std::string, because two string literals or character arrays cannot be joined with +.
  const std::string stops = kBlackToWhite;
  // In the transformed case the box of 100..110 lands on 50..55, so 50.5 is a tenth of the way
  // (26) and 54.5 nine tenths (230). In the href case, g takes x1 from itself, x2 and y2 from v
  // and the stops from s, which makes the vector vertical: y = 1 of 20 is 0.05, or 13. Reflected,
  // x = 12 is t = 1.2, mirrored to 0.8 (204); repeated, it is 0.2 (51).
  const Case cases[] = {
      {"user space, padded beyond the ends",
       "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' x2='74'>" + stops +
           "</linearGradient><rect width='100' height='10' fill='url(#g)'/>",
       {{{5, 5}, 0}, {{42, 5}, 128}, {{90, 5}, 255}}},
      {"user space percentages of the viewport",
       "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='50%'>" + stops +
           "</linearGradient><rect width='200' height='10' fill='url(#g)'/>",
       {{{50, 5}, 128}, {{150, 5}, 255}}},
      {"box units follow the shape's own box and transform",
       "<linearGradient id='g'>" + stops +
           "</linearGradient><rect x='100' width='10' height='10' transform='scale(0.5)' "
           "fill='url(#g)'/>",
       {{{50.5, 2}, 26}, {{54.5, 2}, 230}}},
      {"attributes and stops taken through href, the nearest first",
       "<linearGradient id='s'>" + stops +
           "</linearGradient><linearGradient id='v' xlink:href='#s' x2='0' y2='1' "
           "x1='1'/><linearGradient id='g' href='#v' x1='0'/>"
           "<rect width='100' height='20' fill='url(#g)'/>",
       {{{10, 1}, 13}, {{90, 1}, 13}, {{50, 19}, 242}}},
      {"gradientTransform inherited through href",
       "<linearGradient id='t' gradientTransform='rotate(90 0.5 0.5)'/>"
       "<linearGradient id='g' href='#t'>" +
           stops + "</linearGradient><rect width='100' height='20' fill='url(#g)'/>",
       {{{50, 1}, 13}, {{50, 19}, 242}}},
      {"reflect mirrors every other period",
       "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='10' spreadMethod='reflect'>" +
           stops + "</linearGradient><rect width='40' height='10' fill='url(#g)'/>",
       {{{2, 5}, 51}, {{12, 5}, 204}, {{22, 5}, 51}}},
      {"repeat starts every period afresh",
       "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='10' spreadMethod='repeat'>" +
           stops + "</linearGradient><rect width='40' height='10' fill='url(#g)'/>",
       {{{2, 5}, 51}, {{12, 5}, 51}, {{38, 5}, 204}}},
      {"radial: circles about the centre",
       "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40'>" + stops +
           "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
       {{{50, 50}, 0}, {{70, 50}, 128}, {{50, 30}, 128}, {{95, 95}, 255}}},
      {"radial with a focus and a focal radius",
       "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40' fx='30' "
       "fr='10'>" +
           stops + "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
       // Through the focus along x, t = 0.5 where the circle of radius 25 about x = 40
       // passes: at 15 and at 65.
       {{{30, 50}, 0}, {{15, 50}, 128}, {{65, 50}, 128}, {{89, 50}, 250}}},
      {"a focus outside the circle is brought onto it",
       "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40' "
       "fx='-100'>" +
           stops + "</radialGradient><rect width='100' height='100' fill='url(#g)'/>",
       {{{10.5, 50}, 0}, {{50, 50}, 128}}},
      {"a stroke is placed by its path's box, not its own",
       "<linearGradient id='g'>" + stops +
           "</linearGradient><rect x='10' y='10' width='64' height='64' fill='none' "
           "stroke='url(#g)' stroke-width='20'/>",
       {{{1, 40}, 0}, {{42, 1}, 128}, {{83, 40}, 255}}},
  };
  for (const Case& c : cases) {
    const Walked walked = Walk(c.content);
    EXPECT_TRUE(walked.approximations.empty()) << c.name;
    // For the focus outside the circle: it is moved from -100 to the circle's edge at x = 10, so
    // along y = 50 the gradient runs from 10 to 90 and x = 50 is halfway, at 128.
    for (const Probe& probe : c.probes) {
      const PaintedArea* painted = AreaAt(walked.areas, probe.point);
      // Must stop the test, since the next check reads through the pointer.
      ASSERT_NE(painted, nullptr) << c.name << " at " << probe.point.x << "," << probe.point.y;
      // A band has the colour of its middle, so at a step of 4 the grey at a probe can be about 2
      // off before rounding; the rest of the allowance is for where the band edges fall.
      EXPECT_LE(std::abs(painted->colour.red - probe.grey), 4)
          << c.name << " at " << probe.point.x << "," << probe.point.y << ": "
          << int(painted->colour.red);
    }
  }
}

// Builds a star-like outline whose even points lie on the outer radius and odd ones on the inner.
// An even number of points keeps the alternation across the closing edge. The fill names gradient
// g, which the caller has to define in the same document.
std::string WavyPolygon(int points, double centreX, double centreY, double outer, double inner) {
  std::string list;
  for (int k = 0; k < points; ++k) {
    const double angle = 2 * kPi * k / points, radius = k % 2 ? inner : outer;
    list += std::to_string(centreX + radius * std::cos(angle)) + "," +
            std::to_string(centreY + radius * std::sin(angle)) + " ";
  }
  return "<polygon points='" + list + "' fill='url(#g)'/>";
}

// Adds up the bands' areas and compares the sum with the same shape in a plain fill: a gap would
// make the sum smaller, an overlap larger.
TEST(GradientReading, BandsCoverTheAreaOnceWithoutGapsOrOverlaps) {
  // Rings and crescents of a focal radial gradient repeated over a circle that holds the
  // focus; a long wavy outline, which is cut in parts before its bands, under a thousand
  // bands of either kind.
  struct Case {
    const char* name;
    std::string gradient, shape;
    // The wavy cases use a step of 1 to get as many bands as possible without the step growing.
    int colourStep;
  };
  // Each stretch runs through all 255 differences, so at step 1 the four take 1,020 bands, just
  // under the 1024 beyond which bands are made coarser.
  const std::string fourStretches =
      "<stop stop-color='#000'/><stop offset='.25' stop-color='#fff'/><stop offset='.5' "
      "stop-color='#000'/><stop offset='.75' stop-color='#fff'/><stop offset='1' "
      "stop-color='#000'/>";
  const std::string wavy = WavyPolygon(3000, 50, 50, 45, 42);
  const Case cases[] = {
      {"focal radial, repeated",
       "<radialGradient id='g' r='0.2' fx='0.4' spreadMethod='repeat'><stop stop-color='red'/>"
       "<stop offset='1' stop-color='blue'/></radialGradient>",
       "<circle cx='50' cy='50' r='45' fill='url(#g)'/>", kDefaultColourStep},
      {"radial over a wavy outline",
       "<radialGradient id='g' cx='50' cy='50' r='45' gradientUnits='userSpaceOnUse'>" +
           fourStretches + "</radialGradient>",
       wavy, 1},
      {"linear over a wavy outline",
       "<linearGradient id='g' x1='5' x2='95' gradientUnits='userSpaceOnUse'>" + fourStretches +
           "</linearGradient>",
       wavy, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const Walked walked = Walk(test.gradient + test.shape, test.colourStep);
    // Without this, a gradient that had fallen back to one colour would pass the area check with a
    // single area.
    ASSERT_GT(walked.areas.size(), 100u);
    double sum = 0;
    for (const PaintedArea& painted : walked.areas) sum += Area(painted.area);
    std::string plain = test.shape;
    // The 7 is the length of "url(#g)". Only the paint changes, so the reference goes through the
    // same reading of the same shape.
    plain.replace(plain.find("url(#g)"), 7, "#000");
    const Walked whole = Walk(plain);
    ASSERT_EQ(whole.areas.size(), 1u);
    // The tolerance is relative: a circle of radius 45 has an area of about 6,362, which allows
    // some 0.006.
    EXPECT_NEAR(sum, Area(whole.areas.front().area), 1e-6 * sum);
    EXPECT_TRUE(walked.approximations.empty());
  }
}

// Guards against each part of a cut outline getting a gradient of its own: the grey must follow x
// across the whole width, wherever the cuts fall.
TEST(GradientReading, ALongOutlineInPartsTakesTheColourOfTheGradientThere) {
  const Walked walked =
      Walk("<linearGradient id='g' x1='5' x2='95' gradientUnits='userSpaceOnUse'>" +
               std::string(kBlackToWhite) + "</linearGradient>" + WavyPolygon(3000, 50, 50, 45, 42),
           1);
  // The probes run from 10 to 83 and stay within the inner radius, which reaches from 8 to 92. The
  // height of 50.2 keeps them off the centre line, where points 0 and 1500 of the outline lie.
  for (double x = 10; x < 90; x += 7.3) {
    const PaintedArea* painted = AreaAt(walked.areas, {x, 50.2});
    ASSERT_NE(painted, nullptr) << x;
    // At step 1 the middle of a band is at most half a grey from the exact value and rounding adds
    // up to another half; the last hundredth is for inexact arithmetic.
    EXPECT_NEAR(painted->colour.red, 255 * (x - 5) / 90, 1.01) << x;
  }
}

TEST(GradientReading, WhereTheGradientCannotVarySvgSaysWhatIsPainted) {
  struct Case {
    const char* name;
    std::string content;
    // How many areas must be painted; 0 means that the element leaves nothing at all, not an area
    // in some fallback colour.
    std::size_t areas;
    // Red of the first area, not looked at when no area is expected.
    int red;
  };
  const std::string stops = "<stop stop-color='#000'/><stop offset='1' stop-color='#f00'/>";
  // x2='0' meets the default x1 of 0, which leaves the vector no length. On the line in user space
  // the zero height does not matter: black to red takes 64 bands, and the middle of the first is
  // 255 / 128, rounded to 2.
  const Case cases[] = {
      {"a vector of no length: the last stop",
       "<linearGradient id='g' x2='0'>" + stops +
           "</linearGradient><rect width='10' height='10' fill='url(#g)'/>",
       1, 255},
      {"a radius of zero: the last stop",
       "<radialGradient id='g' r='0'>" + stops +
           "</radialGradient><rect width='10' height='10' fill='url(#g)'/>",
       1, 255},
      {"box units on a line, which has no height: nothing",
       "<linearGradient id='g'>" + stops +
           "</linearGradient><line x2='10' stroke='url(#g)' stroke-width='4'/>",
       0, 0},
      {"a gradient transform with no inverse: nothing",
       "<linearGradient id='g' gradientTransform='scale(0)'>" + stops +
           "</linearGradient><rect width='10' height='10' fill='url(#g)'/>",
       0, 0},
      {"user space on a line: banded along it",
       "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='10'>" + stops +
           "</linearGradient><line x2='10' stroke='url(#g)' stroke-width='4'/>",
       64, 2},
  };
  for (const Case& c : cases) {
    const Walked walked = Walk(c.content);
    // Has to stop the test on a mismatch, because front() below needs at least one area.
    ASSERT_EQ(walked.areas.size(), c.areas) << c.name;
    if (c.areas > 0) {
      EXPECT_EQ(walked.areas.front().colour.red, c.red) << c.name;
    }
  }
}

// The colour is the same at both stops, so opacity alone makes the 64 bands.
TEST(GradientReading, EachBandCarriesItsOwnOpacityTimesTheElements) {
  const Walked walked = Walk(
      "<linearGradient id='g'><stop stop-color='lime'/>"
      "<stop offset='1' stop-color='lime' stop-opacity='0'/></linearGradient>"
      "<rect width='64' height='10' fill='url(#g)' fill-opacity='0.5'/>");
  // The last band's middle has an alpha of 2/255 in the stops; every band is lime.
  ASSERT_EQ(walked.areas.size(), 64u);
  const PaintedArea* first = AreaAt(walked.areas, {0.5, 5});
  const PaintedArea* last = AreaAt(walked.areas, {63.5, 5});
  ASSERT_TRUE(first != nullptr && last != nullptr);
  // The middle of the first band has an opacity of 1 - 0.5 / 64, or 253 in 255ths. The near-exact
  // comparison holds only if the stops' opacity is rounded to 255ths before the element's 0.5 is
  // applied.
  EXPECT_DOUBLE_EQ(first->alpha, 0.5 * 253 / 255);
  EXPECT_DOUBLE_EQ(last->alpha, 0.5 * 2 / 255);
  EXPECT_EQ(last->colour.green, 255);
}

TEST(GradientReading, TooManyBandsGrowTheStepAndSaySo) {
  // 1,000 periods of black to white: even at the largest step one band each is too many in
  // a repeat of two stretches, so the area takes one colour; a repeat of one stretch is drawn
  // in the colour of its middle at the grown step.
  const Walked coarse = Walk(
      "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='0.2' spreadMethod='repeat'>"
      "<stop stop-color='#000'/><stop offset='1' stop-color='#fff'/></linearGradient>"
      "<rect width='200' height='10' fill='url(#g)'/>");
  EXPECT_EQ(coarse.approximations.at("gradients cut in coarser bands (more than 1024)"), 1);
  // Two stretches need at least two bands a period, so 200 / 0.2 = 1,000 periods make 2,000 bands,
  // more than 1024 at any step.
  const Walked flat = Walk(
      "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='0.2' spreadMethod='repeat'>"
      "<stop stop-color='#000'/><stop offset='0.5' stop-color='#fff'/>"
      "<stop offset='1' stop-color='#f00'/></linearGradient>"
      "<rect width='200' height='10' fill='url(#g)'/>");
  EXPECT_EQ(flat.approximations.at("gradients of too many bands drawn in one colour"), 1);
  ASSERT_EQ(flat.areas.size(), 1u);
  // The shape is still painted whole, but marked so that its colour is known not to be the
  // gradient's own.
  EXPECT_TRUE(flat.areas.front().approximatedColour);
}

TEST(GradientReading, TextIsPlacedByTheBoxOfAllItsGlyphs) {
  // Eight stems of I across about 160 units, black to white in box units: the first glyph
  // lies in the dark eighth, where it would run from black to white on a box of its own.
  const Walked walked =
      Walk(std::string("<linearGradient id='g'>") + kBlackToWhite +
           "</linearGradient><text x='10' y='50' font-family='DejaVu Sans' font-size='40' "
           "letter-spacing='10' fill='url(#g)'>IIIIIIII</text>");
  ASSERT_GT(walked.areas.size(), 8u);
  // Each value starts at the far end of its range, so the first area looked at can replace it.
  int darkest = 255, lightest = 0, firstGlyphLightest = 0;
  for (const PaintedArea& painted : walked.areas) {
    darkest = std::min<int>(darkest, painted.colour.red);
    lightest = std::max<int>(lightest, painted.colour.red);
    // The text starts at x = 10 and the stems stand a little over 20 apart, so an area wholly left
    // of 30 can only belong to the first glyph.
    const bool inFirstGlyph =
        std::all_of(painted.area.begin(), painted.area.end(), [](const FixedContour& contour) {
          return std::all_of(contour.begin(), contour.end(),
                             [](const FixedPoint& point) { return ToPointD(point).x < 30; });
        });
    if (inFirstGlyph) firstGlyphLightest = std::max<int>(firstGlyphLightest, painted.colour.red);
  }
  EXPECT_LT(darkest, 16);
  EXPECT_GT(lightest, 239);
  // An eighth of the way is a grey of about 32, and 64 leaves a margin; on a box of its own the
  // glyph would reach nearly 255.
  EXPECT_LT(firstGlyphLightest, 64);
}

TEST(GradientReading, AnUnreadableGradientTransformIsLeftOutAndSaidSo) {
  const Walked walked =
      Walk(std::string("<linearGradient id='g' gradientTransform='spin(3)'>") + kBlackToWhite +
           "</linearGradient><rect width='64' height='10' fill='url(#g)'/>");
  // The same 64 bands as with no gradientTransform: only the unreadable attribute is dropped, not
  // the gradient.
  EXPECT_EQ(walked.areas.size(), 64u);
  EXPECT_EQ(walked.approximations.at(kUnreadableTransformPhrase), 1);
}

TEST(GradientReading, BandsOfOneNumberedColourBecomeOneShape) {
  const std::string text =
      std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 10'>") +
      "<linearGradient id='g'>" + kBlackToWhite +
      "</linearGradient><rect width='64' height='10' fill='url(#g)'/></svg>";
  TiXmlDocument document;
  document.Parse(text.c_str());
  // Each call reads the one parsed document into a fresh drawing, so the shapes of the two
  // readings do not add up.
  const auto shapesWith = [&](std::function<std::int32_t(std::int32_t)> numbered) {
    SvgLoader drawing;
    drawing.readingOptions.fullSvg = true;
    drawing.readingOptions.numberedColour = std::move(numbered);
    EXPECT_TRUE(ReadFullSvgDocument(drawing, *document.FirstChildElement("svg")));
    return drawing.shapes.size();
  };
  // With no numbering there is no code to compare, and neighbouring bands stay apart.
  EXPECT_EQ(shapesWith(nullptr), 64u);
  // Dark and light: the bands from the 33rd on (129.5 and up) are one code.
  EXPECT_EQ(shapesWith([](std::int32_t colour) { return (colour & 0xff) < 128 ? 0 : 15; }), 2u);
}

}  // namespace
}  // namespace korvane
