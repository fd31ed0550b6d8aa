// Patterns: the tile's content repeated over the painted area and cut to it, placed by the
// pattern's units, transform, viewBox and the attributes it takes through href.
#include <gtest/gtest.h>

#include <string>

#include "red_shapes.h"

namespace korvane {
namespace {

// One drawing and what must remain of it in red: the painted area, its bounding box and, if the
// pattern cannot be drawn exactly, the approximation that must be counted. The bounds are ignored
// when the area is 0.
struct PatternCase {
  const char* name;
  const char* content;
  double area;  // of the red content
  double minX, minY, maxX, maxY;
  const char* approximation;  // null: drawn exactly
};

// A red square of 5 in each tile of 10 unless a case says otherwise.
#define TILES(attributes, content)                                                               \
  "<pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse' " attributes ">" content \
  "</pattern>"
// The macros join string literals, so a case can put its attributes and content into the same
// tile. They are undefined after the table.
#define SQUARE "<rect width='5' height='5' fill='#f00'/>"

// The areas are counts of squares times their size. In the first case tiles start at 0, 10, 20 and
// 30; within 5 to 35 the squares at 10, 20 and 30 show along each axis, so 9 squares of 25 reach
// from 10 to 35. The stroke covers 9 to 31 with a hole from 11 to 29. Along an axis the red runs
// meet the outer square over 5 + 5 + 1 = 11 units and the hole over 4 + 5 = 9, hence 11 * 11 - 9 *
// 9. The case with too many tiles has 400 * 400 = 160000.
const PatternCase kPatternCases[] = {
    {"the tiles repeat from the pattern's origin, cut to the area",
     TILES("", SQUARE) "<rect x='5' y='5' width='30' height='30' fill='url(#p)'/>", 9 * 25, 10, 10,
     35, 35, nullptr},
    {"x and y move the tiles and their content",
     TILES("x='5' y='5'", SQUARE) "<rect x='5' y='5' width='30' height='30' fill='url(#p)'/>",
     9 * 25, 5, 5, 30, 30, nullptr},
    {"the content is cut to its tile",
     TILES(
         "",
         "<rect x='-5' y='-5' width='10' height='10' fill='#f00'/>") "<rect width='20' height='20' "
                                                                     "fill='url(#p)'/>",
     4 * 25, 0, 0, 15, 15, nullptr},
    {"objectBoundingBox units by default: fractions of the box",
     "<pattern id='p' x='0.25' width='0.5' height='50%'>" SQUARE "</pattern>"
     "<rect x='20' width='40' height='40' fill='url(#p)'/>",
     4 * 25, 30, 0, 55, 25, nullptr},
    {"patternContentUnits objectBoundingBox scales the content by the box",
     "<pattern id='p' width='0.5' height='0.5' patternContentUnits='objectBoundingBox'>"
     "<rect width='0.25' height='0.25' fill='#f00'/></pattern>"
     "<rect width='40' height='40' fill='url(#p)'/>",
     4 * 100, 0, 0, 30, 30, nullptr},
    {"a viewBox fits the content into the tile",
     TILES("viewBox='0 0 2 2'",
           "<rect width='1' height='1' fill='#f00'/>") "<rect width='20' height='20' "
                                                       "fill='url(#p)'/>",
     4 * 25, 0, 0, 15, 15, nullptr},
    {"patternTransform maps the whole tiling",
     TILES("patternTransform='translate(5 5) scale(2)'",
           SQUARE) "<rect width='40' height='40' fill='url(#p)'/>",
     4 * 100, 5, 5, 35, 35, nullptr},
    {"attributes and content come through href, the nearest first",
     TILES("", SQUARE) "<pattern id='q' href='#p' x='5'/>"
                       "<rect width='20' height='10' fill='url(#q)'/>",
     2 * 25, 5, 0, 20, 5, nullptr},
    {"a pattern paints a stroke as well",
     TILES("", SQUARE) "<rect x='10' y='10' width='20' height='20' fill='none' "
                       "stroke='url(#p)' stroke-width='2'/>",
     11 * 11 - 9 * 9, 10, 10, 31, 31, nullptr},
    {"a tile of no size paints nothing, not even a fallback colour",
     "<pattern id='p' width='0' height='10'>" SQUARE "</pattern>"
     "<rect width='20' height='20' fill='url(#p) #f00'/>",
     0, 0, 0, 0, 0, nullptr},
    {"box units on a geometry without height paint nothing",
     "<pattern id='p' width='1' height='1'>" SQUARE "</pattern>"
     "<line x1='0' y1='5' x2='20' y2='5' stroke='url(#p)' stroke-width='4'/>",
     0, 0, 0, 0, 0, nullptr},
    {"too many tiles: the pattern's one colour, counted",
     "<pattern id='p' width='0.05' height='0.05' patternUnits='userSpaceOnUse'>"
     "<rect width='0.01' height='0.01' fill='#f00'/></pattern>"
     "<rect width='20' height='20' fill='url(#p)'/>",
     400, 0, 0, 20, 20, "patterns of more than 100000 tiles drawn in one colour"},
    {"a pattern inside its own content is left off, counted",
     TILES("",
           "<rect width='5' height='5' fill='url(#p)'/><rect x='5' width='5' height='5' "
           "fill='#f00'/>") "<rect width='10' height='10' fill='url(#p)'/>",
     25, 5, 0, 10, 5, "patterns inside their own content left off"},
};

#undef TILES
#undef SQUARE

TEST(Patterns, TheTileIsRepeatedOverTheAreaAndCutToIt) {
  for (const PatternCase& c : kPatternCases) {
    // The red shapes are reduced to a total area and one bounding box, so the cases do not depend
    // on how many shapes the tiling is made of.
    const RedDrawing drawn = ReadRedShapes(c.content);
    EXPECT_NEAR(drawn.area, c.area, 1e-3) << c.name;
    // An exact case must count no approximation at all. Otherwise the expected entry has to appear
    // once in the record, whatever number is counted under it.
    if (c.approximation == nullptr)
      EXPECT_TRUE(drawn.approximations.empty()) << c.name;
    else
      EXPECT_EQ(drawn.approximations.count(c.approximation), 1u) << c.name;
    // With nothing painted there is no box to compare.
    if (c.area == 0) continue;
    // The area alone would miss a shifted tiling: the first two cases both paint 225, but one
    // spans 10 to 35 and the other 5 to 30.
    EXPECT_NEAR(drawn.minX, c.minX, 1e-3) << c.name;
    EXPECT_NEAR(drawn.minY, c.minY, 1e-3) << c.name;
    EXPECT_NEAR(drawn.maxX, c.maxX, 1e-3) << c.name;
    EXPECT_NEAR(drawn.maxY, c.maxY, 1e-3) << c.name;
  }
}

}  // namespace
}  // namespace korvane
