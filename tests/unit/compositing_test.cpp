// Translucency composited in painter's order: the arithmetic of one layer over another, the
// pieces a translucent area is cut into, groups flattened first, and what lies over nothing.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drawing/svg_loader.h"
#include "full_svg/colour_compositing.h"
#include "full_svg/full_svg_reader.h"
#include "full_svg/painter_compositing.h"
#include "support/outline_measures.h"

namespace korvane {
namespace {

struct OverCase {
  const char* what;
  StraightColour source, destination, expected;
};

TEST(CompositeOver, BlendsStraightAlphaAsRenderersDo) {
  const OverCase cases[] = {
      {"opaque hides", {10, 20, 30, 1}, {200, 100, 0, 1}, {10, 20, 30, 1}},
      {"half over opaque", {255, 0, 0, 0.5}, {0, 0, 255, 1}, {127.5, 0, 127.5, 1}},
      {"a quarter over opaque", {255, 255, 0, 0.25}, {0, 128, 0, 1}, {63.75, 159.75, 0, 1}},
      {"over nothing keeps its own", {255, 0, 0, 0.3}, kNothing, {255, 0, 0, 0.3}},
      {"translucent over translucent", {0, 0, 255, 0.5}, {255, 0, 0, 0.25}, {51, 0, 204, 0.625}},
      {"nothing over translucent", kNothing, {40, 50, 60, 0.5}, {40, 50, 60, 0.5}},
      {"nothing over nothing", kNothing, kNothing, kNothing},
  };
  for (const OverCase& c : cases) {
    const StraightColour result = CompositeOver(c.source, c.destination);
    EXPECT_NEAR(result.red, c.expected.red, 1e-9) << c.what;
    EXPECT_NEAR(result.green, c.expected.green, 1e-9) << c.what;
    EXPECT_NEAR(result.blue, c.expected.blue, 1e-9) << c.what;
    EXPECT_NEAR(result.alpha, c.expected.alpha, 1e-12) << c.what;
  }
}

FixedOutline Square(std::int64_t x, std::int64_t y, std::int64_t side) {
  return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}};
}

// A renderer's picture of many translucent layers piled on one square is that square in one
// colour; cut naively, every layer would double the pieces below it.
TEST(CompositeInPaintersOrder, APileOfTranslucentLayersStaysOnePiece) {
  std::vector<PaintedArea> areas = {{Square(0, 0, 100), Rgb{0, 0, 0}}};
  constexpr int kLayers = 200;
  for (int layer = 0; layer < kLayers; ++layer)
    areas.push_back({Square(0, 0, 100), Rgb{255, 255, 255}, 0.01});
  std::map<std::string, int> approximations;
  const std::vector<PaintedArea> picture =
      CompositeInPaintersOrder(std::move(areas), kNothing, approximations).areas;
  ASSERT_EQ(picture.size(), 1u);
  // Black under 200 layers of 1 % white: 255 (1 - 0.99^200).
  const int expected = static_cast<int>(std::lround(255 * (1 - std::pow(0.99, kLayers))));
  EXPECT_EQ(picture[0].colour.red, expected);
  EXPECT_EQ(picture[0].alpha, 1);
  EXPECT_TRUE(approximations.empty());
}

struct ColouredArea {
  std::int32_t colour;
  double area;
};

struct ReadingCase {
  const char* what;
  const char* content;
  double backgroundAlpha;  // over black when above 0
  std::vector<ColouredArea> shapes;
  std::map<std::string, int> approximations;
};

// Red at a quarter (x 0..20) under blue at a half (x 10..30): over nothing the red alone is too
// faint to draw, the rest is drawn in its composited colour; over black all of it blends.
TEST(FullSvgCompositing, TranslucencyOverNothingIsDrawnOrLeftOutByItsAlpha) {
  const char* const kTwoSquares =
      "<rect width='20' height='20' fill='red' fill-opacity='0.25'/>"
      "<rect x='10' width='20' height='20' fill='rgba(0,0,255,0.5)'/>";
  const char* const kDrawn = "translucent areas over nothing drawn opaque";
  const char* const kLeftOut = "translucent areas over nothing left out";
  const ReadingCase cases[] = {
      {"over nothing",
       kTwoSquares,
       0,
       {{0x23300CC, 200}, {0x20000FF, 200}},
       {{kDrawn, 2}, {kLeftOut, 1}}},
      {"over black", kTwoSquares, 1, {{0x2400000, 200}, {0x2200080, 200}, {0x2000080, 200}}, {}},
      {"a group flattened, then translucent",
       "<g opacity='0.5'><rect width='20' height='20' fill='red'/>"
       "<rect x='10' width='20' height='20' fill='blue'/></g>",
       0,
       {{0x2FF0000, 200}, {0x20000FF, 400}},
       {{kDrawn, 2}}},
      {"a faint root",
       "<svg opacity='0.25'><rect width='20' height='20' fill='red'/></svg>",
       0,
       {},
       {{kLeftOut, 1}}},
  };
  for (const ReadingCase& c : cases) {
    TiXmlDocument xml;
    xml.Parse((std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>") +
               c.content + "</svg>")
                  .c_str());
    ASSERT_FALSE(xml.Error()) << c.what;
    SvgLoader drawing;
    drawing.readingOptions.fullSvg = true;
    drawing.readingOptions.backgroundAlpha = c.backgroundAlpha;
    EXPECT_TRUE(ReadFullSvgDocument(drawing, *xml.FirstChildElement("svg"))) << c.what;
    ASSERT_EQ(drawing.shapes.size(), c.shapes.size()) << c.what;
    for (std::size_t k = 0; k < c.shapes.size(); ++k) {
      EXPECT_EQ(drawing.shapes[k].colour, c.shapes[k].colour) << c.what << " shape " << k;
      EXPECT_NEAR(test::EnclosedArea(drawing.shapes[k].outline), c.shapes[k].area, 1e-6) << c.what;
    }
    EXPECT_EQ(drawing.approximations, c.approximations) << c.what;
  }
}

}  // namespace
}  // namespace korvane
